// The packet queue between the demultiplexing thread and a decoding thread.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "media/PacketQueue.h"

using avp::PacketKind;
using avp::PacketQueue;

namespace {

// Payload byte i is pts + i cut to a byte, so a reader can check any byte against its packet's
// pts, as data[5] == i + 5 does below.
AVPacket* MakePacket(int size, int64_t pts) {
  AVPacket* p = av_packet_alloc();
  av_new_packet(p, size);
  for (int i = 0; i < size; ++i) p->data[i] = static_cast<uint8_t>(pts + i);
  p->pts = pts;
  return p;
}

// Holds one reusable output packet for get and frees it when the test ends.
struct PacketHolder {
  AVPacket* p = av_packet_alloc();
  ~PacketHolder() { av_packet_free(&p); }
};

TEST(PacketQueue, KeepsOrderCountsAndBytes) {
  PacketQueue q;
  q.init();
  for (int i = 0; i < 3; ++i) {
    AVPacket* p = MakePacket(100 + i, i);
    ASSERT_EQ(q.put(p), 0);
    // The queued packet keeps the data, so freeing the caller's now-empty packet afterwards leaves
    // it intact.
    EXPECT_EQ(p->size, 0);  // the queue took the data over
    av_packet_free(&p);
  }
  EXPECT_EQ(q.count(), 3);
  // size() counts payload bytes only: 100 + 101 + 102 = 303.
  EXPECT_EQ(q.size(), 100 + 101 + 102);
  PacketHolder out;
  PacketKind kind;
  for (int i = 0; i < 3; ++i) {
    // get gives 1 with a packet, 0 when empty and not blocking, -1 once aborted; kind tells data
    // from markers.
    ASSERT_EQ(q.get(out.p, false, &kind), 1);
    EXPECT_EQ(kind, PacketKind::Data);
    EXPECT_EQ(out.p->pts, i);
    ASSERT_EQ(out.p->size, 100 + i);
    EXPECT_EQ(out.p->data[5], static_cast<uint8_t>(i + 5));
  }
  EXPECT_EQ(q.count(), 0);
  EXPECT_EQ(q.size(), 0);
  EXPECT_EQ(q.get(out.p, false), 0);  // empty, not blocking
}

TEST(PacketQueue, CopiesPacketsThatDoNotOwnTheirData) {
  PacketQueue q;
  q.init();
  // This packet has no reference buffer, so put must copy its bytes: changing borrowed[1] to 99
  // afterwards still reads back as 2.
  uint8_t borrowed[16] = {1, 2, 3};
  AVPacket* p = av_packet_alloc();
  p->data = borrowed;
  p->size = sizeof borrowed;
  ASSERT_EQ(q.put(p), 0);
  av_packet_free(&p);
  borrowed[1] = 99;
  PacketHolder out;
  ASSERT_EQ(q.get(out.p, false), 1);
  EXPECT_EQ(out.p->data[1], 2);
}

TEST(PacketQueue, MarkersTravelInOrderWithThePackets) {
  PacketQueue q;
  q.init();
  AVPacket* p = MakePacket(10, 7);
  q.put(p);
  av_packet_free(&p);
  q.putMarker(PacketKind::Flush);
  q.putMarker(PacketKind::End);
  EXPECT_EQ(q.count(), 3);
  EXPECT_EQ(q.size(), 10);  // markers carry no bytes
  PacketHolder out;
  PacketKind kind;
  ASSERT_EQ(q.get(out.p, false, &kind), 1);
  EXPECT_EQ(kind, PacketKind::Data);
  ASSERT_EQ(q.get(out.p, false, &kind), 1);
  EXPECT_EQ(kind, PacketKind::Flush);
  EXPECT_EQ(out.p->size, 0);
  ASSERT_EQ(q.get(out.p, false, &kind), 1);
  EXPECT_EQ(kind, PacketKind::End);
}

TEST(PacketQueue, FlushEmptiesTheQueue) {
  PacketQueue q;
  q.init();
  for (int i = 0; i < 5; ++i) {
    AVPacket* p = MakePacket(1000, i);
    q.put(p);
    av_packet_free(&p);
  }
  q.putMarker(PacketKind::End);
  // flush drops packets and markers alike but leaves the queue open, unlike abort.
  q.flush();
  EXPECT_EQ(q.count(), 0);
  EXPECT_EQ(q.size(), 0);
  PacketHolder out;
  EXPECT_EQ(q.get(out.p, false), 0);
  AVPacket* p = MakePacket(3, 42);  // still usable after the flush
  q.put(p);
  av_packet_free(&p);
  ASSERT_EQ(q.get(out.p, false), 1);
  EXPECT_EQ(out.p->pts, 42);
}

TEST(PacketQueue, BlockedGetterWakesOnAPacketAndOnAbort) {
  PacketQueue q;
  q.init();
  PacketHolder out;
  int result = 0;
  std::thread getter([&] { result = q.get(out.p, true); });
  // The pause lets the getter block before the packet arrives, so the wake-up path is the one
  // exercised.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  AVPacket* p = MakePacket(4, 1);
  q.put(p);
  av_packet_free(&p);
  getter.join();
  EXPECT_EQ(result, 1);

  auto t0 = std::chrono::steady_clock::now();
  std::thread waiter([&] { result = q.get(out.p, true); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  q.abort();
  waiter.join();
  EXPECT_EQ(result, -1);
  // The 200 ms bound shows abort wakes the blocked getter promptly.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));
  EXPECT_TRUE(q.aborted());
  // Aborted: gets fail even with packets queued, until init.
  p = MakePacket(4, 2);
  q.put(p);
  av_packet_free(&p);
  EXPECT_EQ(q.get(out.p, false), -1);
  // init clears the aborted state and drops the packet queued while aborted.
  q.init();
  EXPECT_EQ(q.count(), 0);
  EXPECT_EQ(q.get(out.p, false), 0);
}

}  // namespace
