// Timing of the tree-list control with a media-list sized load: 10,000 rows appended
// under a hidden root, one layout, one full paint of a 600 x 400 view, 100 scroll steps,
// and the memory a row costs beyond its texts. Run by hand on a display (Xvfb will do):
//   treelist            prints the figures
//   treelist --show S   then keeps the window on screen for S seconds (for a screenshot)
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

const int kRows = 10000;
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

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    long show = 0;
    if (argc >= 3 && wxString(argv[1]) == "--show") wxString(argv[2]).ToLong(&show);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tree list, 10,000 rows");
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
    {
      std::vector<wxArrayString> texts(kRows);
      const size_t heap0 = HeapInUse();
      for (int i = 0; i < kRows; ++i) {
        texts[i].Alloc(5);
        texts[i].Add(RowName(i));
        for (int j = 1; j < 5; ++j) texts[i].Add(wxString());
      }
      textBytes_ = HeapInUse() - heap0;
    }

    const size_t heap1 = HeapInUse();
    auto t0 = std::chrono::steady_clock::now();
    std::vector<wxTreeItemId> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) rows.push_back(list->AppendItem(root, RowName(i)));
    auto t1 = std::chrono::steady_clock::now();
    const size_t rowBytes = HeapInUse() - heap1;
    const double appendMs = Ms(t1 - t0);

    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRows; ++i) {
      list->SetItemText(rows[i], 1, "00:03:25");
      list->SetItemText(rows[i], 2, "mpg");
      list->SetItemText(rows[i], 3, "iPod");
      list->SetItemText(rows[i], 4, (i % 7 == 0) ? "Finished" : "Waiting");
      if (i % 5 == 0) list->SetImageFlag(rows[i], 4);
    }
    t1 = std::chrono::steady_clock::now();
    const double textMs = Ms(t1 - t0);

    t0 = std::chrono::steady_clock::now();
    main->CalculatePositions();
    main->AdjustMyScrollbars();
    t1 = std::chrono::steady_clock::now();
    const double layoutMs = Ms(t1 - t0);
    Pump(200);  // the idle pass: the layout is clean, so it only repaints

    const long paints0 = main->GetPaintCount();
    t0 = std::chrono::steady_clock::now();
    main->Refresh();
    main->Update();
    t1 = std::chrono::steady_clock::now();
    const double paintMs = Ms(t1 - t0);
    const long fullPaints = main->GetPaintCount() - paints0;
    const double paintHandlerMs = timer->last;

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
    const long scrollPaints = main->GetPaintCount() - paints1;
    double sum = 0, hsum = 0;
    for (double s : steps) sum += s;
    for (double s : handler) hsum += s;
    std::sort(steps.begin(), steps.end());
    std::sort(handler.begin(), handler.end());

    std::printf("rows                         %d\n", kRows);
    std::printf("append (AppendItem)          %.1f ms\n", appendMs);
    std::printf("set 4 more texts per row     %.1f ms\n", textMs);
    std::printf("layout (positions, sizes)    %.1f ms\n", layoutMs);
    std::printf("full paint 600 x 400         paint handler %.2f ms; with the toolkit's "
                "flush %.2f ms (%ld paint events)\n",
                paintHandlerMs, paintMs, fullPaints);
    std::printf("scroll step, paint handler   mean %.2f ms, median %.2f ms, max %.2f ms\n",
                hsum / handler.size(), handler[handler.size() / 2], handler.back());
    std::printf("scroll step, with the flush  mean %.2f ms, median %.2f ms, max %.2f ms "
                "(%ld paint events for 100 steps)\n",
                sum / steps.size(), steps[steps.size() / 2], steps.back(), scrollPaints);
    std::printf("memory per row beyond texts  %.0f bytes (row %.0f, texts %.0f)\n",
                double(rowBytes - textBytes_) / kRows, double(rowBytes) / kRows,
                double(textBytes_) / kRows);
    std::fflush(stdout);

    if (show > 0) {
      main->Scroll(0, 0);
      wxArrayTreeItemIds none;
      list->SelectItem(rows[3]);
      list->SelectItem(rows[6], rows[3], false);
      list->SelectItem(rows[9], wxTreeItemId(), false);
      Pump(static_cast<int>(show * 1000));
    }
    main->PopEventHandler(true);
    frame->Destroy();
    return false;  // no main loop: the figures are printed
  }

 private:
  size_t textBytes_ = 0;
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
