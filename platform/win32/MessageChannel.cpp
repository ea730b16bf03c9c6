#include "platform/MessageChannel.h"

#include <windows.h>
// winuser.h names SendMessageW so; ours is the channel's send.
#undef SendMessage

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

// The longest message the mailslot takes: a longer write fails for its sender,
// so dropping a message whole never needs more than this.
constexpr DWORD kMaxMessageBytes = 64 * 1024;
// Local mailslot names are "\\.\mailslot\" and a path of at most MAX_PATH.
constexpr std::size_t kMaxNameBytes = MAX_PATH;

[[nodiscard]] bool UsableName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name.find('\0') == std::string::npos;
}

}  // namespace

struct MessageChannel::Held {
  UniqueHandle mailslot;
};

MessageChannel::MessageChannel(std::unique_ptr<Held> held) : held_(std::move(held)) {}
MessageChannel::MessageChannel(MessageChannel&& other) noexcept = default;
MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept = default;
MessageChannel::~MessageChannel() = default;

std::optional<MessageChannel> MessageChannel::Open(const std::string& name) {
  if (!UsableName(name)) return std::nullopt;
  // A read time-out of 0: a read never waits. Fails while another process holds the name.
  UniqueHandle mailslot(CreateMailslotW(Widen(name).c_str(), kMaxMessageBytes, 0, nullptr));
  if (!mailslot.Valid()) return std::nullopt;
  auto held = std::make_unique<Held>();
  held->mailslot = std::move(mailslot);
  return MessageChannel(std::move(held));
}

int MessageChannel::FileDescriptor() const { return -1; }

// The size of the next message comes first, so a message is always read whole
// into a buffer that fits it: one that is longer than the caller's buffer is
// read into a spare one and dropped, never left half-read or in the way.
std::optional<std::size_t> MessageChannel::Read(std::span<std::byte> buffer) {
  if (!held_) return std::nullopt;
  DWORD next = MAILSLOT_NO_MESSAGE;
  DWORD waiting = 0;
  if (!GetMailslotInfo(held_->mailslot.Get(), nullptr, &next, &waiting, nullptr) || next == MAILSLOT_NO_MESSAGE) {
    return std::nullopt;
  }
  std::vector<std::byte> spare;
  std::span<std::byte> into = buffer;
  if (next > buffer.size()) {
    spare.resize(std::min(next, kMaxMessageBytes));
    into = spare;
  }
  DWORD got = 0;
  if (!ReadFile(held_->mailslot.Get(), into.data(), static_cast<DWORD>(into.size()), &got, nullptr)) {
    return std::nullopt;
  }
  if (into.data() != buffer.data()) std::memcpy(buffer.data(), into.data(), buffer.size());
  return got;
}

// The write is overlapped and never waited on: a mailslot on Windows queues
// without bound, but Wine's blocks a writer once a few messages wait, which
// comes back as WouldBlock here, as a full socket queue does on Linux. The
// mailslot is opened for the one write and shared with other writers; one that
// holds it without sharing its writes (Wine enforces that) is waited out as a
// full queue is.
SendResult SendMessage(const std::string& name, std::span<const std::byte> message) {
  if (!UsableName(name) || message.size() > kMaxMessageBytes) return SendResult::Failed;
  const UniqueHandle mailslot(CreateFileW(Widen(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED,
                                          nullptr));
  if (!mailslot.Valid()) {
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
        return SendResult::NoReceiver;
      case ERROR_SHARING_VIOLATION:
        return SendResult::WouldBlock;
      default:
        return SendResult::Failed;
    }
  }
  const UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done.Valid()) return SendResult::Failed;
  OVERLAPPED write{};
  write.hEvent = done.Get();
  DWORD written = 0;
  if (!WriteFile(mailslot.Get(), message.data(), static_cast<DWORD>(message.size()), nullptr, &write)) {
    if (GetLastError() != ERROR_IO_PENDING) return SendResult::Failed;
    if (WaitForSingleObject(done.Get(), 0) != WAIT_OBJECT_0) CancelIoEx(mailslot.Get(), &write);
  }
  // Waits only for the write's end or its cancelling, which come at once.
  if (!GetOverlappedResult(mailslot.Get(), &write, &written, TRUE)) {
    return GetLastError() == ERROR_OPERATION_ABORTED ? SendResult::WouldBlock : SendResult::Failed;
  }
  return written == message.size() ? SendResult::Sent : SendResult::Failed;
}
