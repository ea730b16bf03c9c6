// The key channel's poll, which every tick runs, against the floor of one bare
// non-blocking receive on an empty socket measured in the same run; and how
// many messages the kernel queues before a sender must wait.

#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/MessageChannel.h"
#include "remote/KeyChannel.h"

namespace {

constexpr double kTickNs = 5'000'000.0;  // the shortest timer period, 5 ms

using Clock = std::chrono::steady_clock;

// Each benchmark gets names of its own, away from a game that may be running.
void UseOwnChannelNames() {
  static int counter = 0;
  const std::string base = "vordex-bench-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-";
  setenv(KeyChannel::kBaseNameVariable, base.c_str(), 1);
}

// Nanoseconds of one bare recv(MSG_DONTWAIT) that finds nothing.
double FloorNs() {
  static const double floor = [] {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    std::array<std::byte, 12> buffer{};
    constexpr int kReads = 200'000;
    const auto start = Clock::now();
    for (int i = 0; i < kReads; ++i) {
      benchmark::DoNotOptimize(recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT));
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    close(fd);
    return ns / kReads;
  }();
  return floor;
}

void ReportPoll(benchmark::State& state, double nsPerPoll) {
  state.counters["ns_per_poll"] = nsPerPoll;
  state.counters["share_of_5ms_tick"] = nsPerPoll / kTickNs;
  state.counters["floor_ns"] = FloorNs();
  state.counters["vs_floor"] = nsPerPoll / FloorNs();
}

[[nodiscard]] std::array<std::byte, 12> Record(uint32_t data) {
  std::array<std::byte, 12> bytes{};
  bytes[0] = std::byte{0x00};
  bytes[1] = std::byte{0x01};
  bytes[4] = std::byte{0x25};
  bytes[8] = static_cast<std::byte>(data);
  return bytes;
}

void BM_PollEmpty(benchmark::State& state) {
  UseOwnChannelNames();
  KeyChannel channel;
  channel.Open();
  if (channel.PlayerNumber() != 1) {
    state.SkipWithError("cannot open the channel");
    return;
  }
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(channel.Poll());
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  ReportPoll(state, ns / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PollEmpty);

// Every iteration fills the queue to the kernel's limit untimed, then takes
// all of it, one timed poll at a time.
void BM_PollFull(benchmark::State& state) {
  UseOwnChannelNames();
  KeyChannel channel;
  channel.Open();
  const std::string name = KeyChannel::NameFor(1).value();
  double pollNs = 0.0;
  int64_t polls = 0;
  for (auto _ : state) {
    int queued = 0;
    while (SendMessage(name, Record(static_cast<uint32_t>(queued))) == SendResult::Sent) ++queued;
    const auto start = Clock::now();
    for (int i = 0; i < queued; ++i) benchmark::DoNotOptimize(channel.Poll());
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    state.SetIterationTime(ns / 1e9);
    pollNs += ns;
    polls += queued;
  }
  if (polls == 0) {
    state.SkipWithError("nothing could be queued");
    return;
  }
  ReportPoll(state, pollNs / static_cast<double>(polls));
  state.counters["polls_per_iteration"] = static_cast<double>(polls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PollFull)->UseManualTime();

// How many 12-byte messages wait before a non-blocking send meets EAGAIN.
void BM_QueueLimit(benchmark::State& state) {
  UseOwnChannelNames();
  int queued = 0;
  for (auto _ : state) {
    std::optional<MessageChannel> channel = MessageChannel::Open(KeyChannel::NameFor(1).value());
    const std::string name = KeyChannel::NameFor(1).value();
    queued = 0;
    while (queued < 1'000'000 && SendMessage(name, Record(0)) == SendResult::Sent) ++queued;
  }
  int limit = -1;
  std::ifstream("/proc/sys/net/unix/max_dgram_qlen") >> limit;
  state.counters["messages_before_EAGAIN"] = queued;
  state.counters["max_dgram_qlen"] = limit;
}
BENCHMARK(BM_QueueLimit)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
