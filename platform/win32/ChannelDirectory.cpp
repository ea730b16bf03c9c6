// On Windows the channels are mailslots: their names live in the system's own
// namespace "\\.\mailslot", which every process of the machine shares and
// nobody has to make. Who may open one is the mailslot's security (see
// MessageChannel).
#include "platform/ChannelDirectory.h"

namespace {

constexpr const char* kMailslots = "\\\\.\\mailslot";

}  // namespace

ChannelDirectory ChannelDirectory::Find() { return Ensure(kMailslots); }

ChannelDirectory ChannelDirectory::Ensure(const std::string& path) { return {path, {}}; }

std::string ChannelDirectory::NameOf(const std::string& leaf) const { return path + "\\" + leaf; }
