// Timing of the tree-list control with a media-list sized load: N rows (10,000 unless
// given) appended under a hidden root, one layout, the first paint after it, one full
// paint of a 600 x 400 view, 100 scroll steps, and the memory a row costs beyond its
// texts. The whole run is repeated; each figure is printed as the median (min to max)
// over the runs. Run by hand on a display (Xvfb will do):
//   treelist [rows] [--runs R]   prints the figures (R = 5 unless given)
//   treelist [rows] --show S     then scrolls to the middle row, selects three rows
//                                around it and keeps the window up S seconds (for a
//                                screenshot)
#include <malloc.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "foundation/TreeListCtrl.h"

using namespace mctl;

namespace {

const long kMediaStyle = wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_MULTIPLE | wxTR_HIDE_ROOT |
                         wxTR_FULL_ROW_HIGHLIGHT;

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

size_t HeapInUse() { return mallinfo2().uordblks; }

wxString RowName(int i) { return wxString::Format("Holiday clip %05d", i); }

void Pump(int ms) {
  wxStopWatch sw;
  while (sw.Time() < ms) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending()) loop->Dispatch();
    loop->ProcessIdle();
    wxMilliSleep(5);
  }
}

// Six 16 x 16 row pictures (the last two: the trimmed marker) and the 9 x 9 buttons.
wxImageList* RowImages() {
  auto* list = new wxImageList(16, 16);
  const wxColour colours[] = {*wxWHITE, *wxGREEN, *wxLIGHT_GREY, *wxBLUE, *wxRED, *wxRED};
  for (const wxColour& c : colours) {
    wxBitmap bmp(16, 16);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(c));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(3, 3, 10, 10);
    dc.SelectObject(wxNullBitmap);
    bmp.SetMask(new wxMask(bmp, *wxWHITE));
    list->Add(bmp);
  }
  return list;
}

// Times the item window's paint handler itself, apart from the toolkit's own work of
// getting the picture onto the screen.
class PaintTimer : public wxEvtHandler {
 public:
  bool ProcessEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_PAINT) return wxEvtHandler::ProcessEvent(event);
    const auto t0 = std::chrono::steady_clock::now();
    const bool done = wxEvtHandler::ProcessEvent(event);
    last = Ms(std::chrono::steady_clock::now() - t0);
    return done;
  }
  double last = 0;
};

struct RunFigures {
  double append, texts, layout, firstPaint, fullHandler, fullFlush, stepHandler, stepFlush;
  long fullPaints, stepPaints;
  double rowBytes;
};

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    long rows = 10000, runs = 5, show = 0;
    for (int i = 1; i < argc; ++i) {
      const wxString a = argv[i];
      if (a == "--runs" && i + 1 < argc) wxString(argv[++i]).ToLong(&runs);
      else if (a == "--show" && i + 1 < argc) wxString(argv[++i]).ToLong(&show);
      else a.ToLong(&rows);
    }
    if (show > 0) runs = 1;
    std::vector<RunFigures> figures;
    for (long run = 0; run < runs; ++run)
      figures.push_back(Run(static_cast<int>(rows), run + 1 == runs ? show : 0));
    Print(static_cast<int>(rows), figures);
    return false;  // no main loop: the figures are printed
  }

 private:
  RunFigures Run(int kRows, long show) {
    RunFigures f{};
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::Format("Tree list, %d rows", kRows));
    frame->SetClientSize(600, 419);  // header 18 + gap 1 + a 600 x 400 item window
    auto* list = new wxTreeListCtrl(frame, 1001, wxPoint(0, 0), wxSize(600, 419), kMediaStyle);
    frame->Show();
    Pump(300);
    list->EnableMacStyle(true);
    list->AssignImageList(RowImages());
    const char* titles[] = {"Name", "Duration", "Extension", "Profile", "State"};
    const int widths[] = {210, 80, 80, 80, 90};
    for (int i = 0; i < 5; ++i) list->AddColumn(titles[i], widths[i]);
    wxTreeItemId root = list->AddRoot("");
    wxTreeListMainWindow* main = list->GetMainWindow();
    auto* timer = new PaintTimer;
    main->PushEventHandler(timer);

    // Memory of the texts alone, built the way a row builds them: what the text arrays
    // allocate (their own objects, which live inside the rows, are not counted).
    size_t textBytes = 0;
    {
      std::vector<wxArrayString> texts(kRows);
      const size_t heap0 = HeapInUse();
      for (int i = 0; i < kRows; ++i) {
        texts[i].Alloc(5);
        texts[i].Add(RowName(i));
        for (int j = 1; j < 5; ++j) texts[i].Add(wxString());
      }
      textBytes = HeapInUse() - heap0;
    }

    const size_t heap1 = HeapInUse();
    auto t0 = std::chrono::steady_clock::now();
    std::vector<wxTreeItemId> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) rows.push_back(list->AppendItem(root, RowName(i)));
    auto t1 = std::chrono::steady_clock::now();
    f.rowBytes = double(HeapInUse() - heap1 - textBytes) / kRows;
    f.append = Ms(t1 - t0);

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRows; ++i) {
      list->SetItemText(rows[i], 1, "00:03:25");
      list->SetItemText(rows[i], 2, "mpg");
      list->SetItemText(rows[i], 3, "iPod");
      list->SetItemText(rows[i], 4, (i % 7 == 0) ? "Finished" : "Waiting");
      if (i % 5 == 0) list->SetImageFlag(rows[i], 4);
    }
    t1 = std::chrono::steady_clock::now();
    f.texts = Ms(t1 - t0);

    t0 = std::chrono::steady_clock::now();
    main->CalculatePositions();
    main->AdjustMyScrollbars();
    t1 = std::chrono::steady_clock::now();
    f.layout = Ms(t1 - t0);
    // The first paint after the layout, the paint handler alone.
    main->Refresh();
    main->Update();
    f.firstPaint = timer->last;
    Pump(200);  // the idle pass: the layout is clean, so it only repaints

    const long paints0 = main->GetPaintCount();
    t0 = std::chrono::steady_clock::now();
    main->Refresh();
    main->Update();
    t1 = std::chrono::steady_clock::now();
    f.fullFlush = Ms(t1 - t0);
    f.fullPaints = main->GetPaintCount() - paints0;
    f.fullHandler = timer->last;

    std::vector<double> steps, handler;
    const long paints1 = main->GetPaintCount();
    for (int i = 1; i <= 100; ++i) {
      t0 = std::chrono::steady_clock::now();
      main->Scroll(0, i * 3);
      main->Update();
      t1 = std::chrono::steady_clock::now();
      steps.push_back(Ms(t1 - t0));
      handler.push_back(timer->last);
    }
    f.stepPaints = main->GetPaintCount() - paints1;
    std::sort(steps.begin(), steps.end());
    std::sort(handler.begin(), handler.end());
    f.stepHandler = handler[handler.size() / 2];
    f.stepFlush = steps[steps.size() / 2];

    if (show > 0) {
      // The middle of the list: rows around it selected, the middle one at the top.
      const int mid = kRows / 2;
      list->SelectItem(rows[mid + 1]);
      list->SelectItem(rows[mid + 4], rows[mid + 1], false);
      list->SelectItem(rows[mid + 7], wxTreeItemId(), false);
      int ux = 0, uy = 0;
      main->GetScrollPixelsPerUnit(&ux, &uy);
      main->Scroll(0, uy > 0 ? mid * main->GetLineHeight() / uy : 0);
      Pump(static_cast<int>(show * 1000));
    }
    main->PopEventHandler(true);
    frame->Destroy();
    Pump(50);
    return f;
  }

  static void Print(int rows, const std::vector<RunFigures>& runs) {
    auto show = [&](const char* what, double RunFigures::*field, const char* unit) {
      std::vector<double> v;
      for (const RunFigures& r : runs) v.push_back(r.*field);
      std::sort(v.begin(), v.end());
      std::printf("%-34s %8.2f %s  (%.2f to %.2f)\n", what, v[v.size() / 2], unit, v.front(),
                  v.back());
    };
    std::printf("rows %d, %zu runs; medians (min to max)\n", rows, runs.size());
    show("append (AppendItem)", &RunFigures::append, "ms");
    show("set 4 more texts per row", &RunFigures::texts, "ms");
    show("layout (positions, sizes)", &RunFigures::layout, "ms");
    show("first paint after the layout", &RunFigures::firstPaint, "ms");
    show("full paint, paint handler", &RunFigures::fullHandler, "ms");
    show("full paint, with the flush", &RunFigures::fullFlush, "ms");
    show("scroll step, paint handler", &RunFigures::stepHandler, "ms");
    show("scroll step, with the flush", &RunFigures::stepFlush, "ms");
    show("memory per row beyond texts", &RunFigures::rowBytes, "B");
    std::printf("paint events: %ld for the full paint, %ld for 100 scroll steps\n",
                runs.back().fullPaints, runs.back().stepPaints);
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) return 2;
  wxEventLoop loop;
  wxEventLoopBase::SetActive(&loop);
  wxTheApp->CallOnInit();
  wxEventLoopBase::SetActive(nullptr);
  wxEntryCleanup();
  return 0;
}
