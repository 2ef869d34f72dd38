/*
 * Holds a singly linked list of nodes under one mutex, each owning a packet or, for a marker,
 * none; put and putMarker append through push, get unlinks from the front and moves the packet
 * out, and the abort flag makes every get fail until init clears it.
 */
#include "media/PacketQueue.h"

#include <new>

namespace avp {

void PacketQueue::init() {
  flush();
  std::lock_guard<std::mutex> lock(mutex_);
  abort_request_ = false;
}

void PacketQueue::push(Node* node) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (last_) last_->next = node;
    else first_ = node;
    last_ = node;
    ++nb_packets_;
    // Markers carry no packet and add no bytes.
    size_ += node->pkt ? node->pkt->size : 0;
  }
  cond_.notify_one();
}

int PacketQueue::put(AVPacket* pkt) {
  // Making the packet refcounted first lets the move below keep data the caller's buffer did not
  // own; either failure still releases the caller's packet.
  if (av_packet_make_refcounted(pkt) < 0) {
    av_packet_unref(pkt);
    return -1;
  }
  AVPacket* copy = av_packet_alloc();
  Node* node = copy ? new (std::nothrow) Node{copy, PacketKind::Data, nullptr} : nullptr;
  if (!node) {
    av_packet_free(&copy);
    av_packet_unref(pkt);
    return -1;
  }
  av_packet_move_ref(copy, pkt);
  push(node);
  return 0;
}

int PacketQueue::putMarker(PacketKind kind) {
  Node* node = new (std::nothrow) Node{nullptr, kind, nullptr};
  if (!node) return -1;
  push(node);
  return 0;
}

int PacketQueue::get(AVPacket* pkt, bool block, PacketKind* kind) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Abort wins over queued packets: after abort nothing more is handed out, even when the list
    // is not empty.
    if (abort_request_) return -1;
    if (Node* node = first_) {
      first_ = node->next;
      if (!first_) last_ = nullptr;
      --nb_packets_;
      // The old contents of pkt are released before the node is read, so a marker leaves pkt
      // blank.
      av_packet_unref(pkt);
      if (node->pkt) {
        size_ -= node->pkt->size;
        av_packet_move_ref(pkt, node->pkt);
        av_packet_free(&node->pkt);
      }
      if (kind) *kind = node->kind;
      delete node;
      return 1;
    }
    if (!block) return 0;
    cond_.wait(lock);
  }
}

void PacketQueue::abort() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abort_request_ = true;
  }
  cond_.notify_all();
}

void PacketQueue::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Node* node = first_; node;) {
    Node* next = node->next;
    av_packet_free(&node->pkt);
    delete node;
    node = next;
  }
  first_ = last_ = nullptr;
  nb_packets_ = 0;
  size_ = 0;
}

bool PacketQueue::aborted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return abort_request_;
}

int PacketQueue::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return nb_packets_;
}

int PacketQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return size_;
}

}  // namespace avp
