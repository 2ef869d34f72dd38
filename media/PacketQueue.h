// A bounded-by-caller FIFO of compressed packets between the demultiplexing thread
// (producer) and one decoding thread (consumer: the video thread or the audio callback).
//
// Besides data packets the queue carries two markers: Flush (the consumer flushes its
// own decoder, after a seek) and End (the input reached its end; the consumer drains
// its decoder). Markers are how the producer asks the consumer to act on the decoder,
// which only the consumer may touch.
#pragma once

extern "C" {
#include <libavcodec/packet.h>
}

#include <condition_variable>
#include <mutex>

namespace avp {

enum class PacketKind { Data, Flush, End };

class PacketQueue {
 public:
  PacketQueue() = default;
  ~PacketQueue() { end(); }
  PacketQueue(const PacketQueue&) = delete;
  PacketQueue& operator=(const PacketQueue&) = delete;

  // Makes the queue usable again: empty, not aborted. Any thread, while no one waits.
  void init();
  // Takes over the packet's data (the packet is left blank). Returns 0, or -1 when the
  // data could not be kept (the packet is then released). Any thread.
  int put(AVPacket* pkt);
  // Queues a marker. Returns 0 or -1 (no memory). Any thread.
  int putMarker(PacketKind kind);
  // 1: a packet (or marker, see *kind) was moved into `pkt`; 0: empty and not blocking;
  // -1: aborted. With `block`, waits until a packet arrives or the queue is aborted.
  int get(AVPacket* pkt, bool block, PacketKind* kind = nullptr);
  // Wakes every waiting getter; gets fail from now on until init().
  void abort();
  // Releases every queued packet and marker.
  void flush();
  // Flush; the queue stays aborted-or-not as it was. Called by the destructor too.
  void end() { flush(); }

  bool aborted() const;
  int count() const;   // packets and markers queued
  int size() const;    // bytes of packet data queued

 private:
  struct Node {
    AVPacket* pkt;
    PacketKind kind;
    Node* next;
  };
  void push(Node* node);

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int nb_packets_ = 0;
  int size_ = 0;
  bool abort_request_ = false;
  mutable std::mutex mutex_;
  std::condition_variable cond_;
};

}  // namespace avp
