/*
 * Makes a shared-memory segment in one pass: create, map here, mark for removal, then attach to
 * the server. A step that fails returns null. The destructor undoes the server's side first, then
 * ours.
 */
#include "platform/X11SharedMemory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

std::unique_ptr<X11SharedMemory> X11SharedMemory::Attach(xcb_connection_t* connection, size_t bytes) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
  if (extension == nullptr || extension->present == 0) return nullptr;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* memory = shmat(id, nullptr, 0);
  // Marked even when shmat failed, so no path leaves the segment behind.
  shmctl(id, IPC_RMID, nullptr);
  if (reinterpret_cast<intptr_t>(memory) == -1) return nullptr;  // shmat's failure
  // Owned before the server is asked: on a refusal the destructor unmaps the memory, and segment_,
  // still 0, keeps it from sending a detach.
  std::unique_ptr<X11SharedMemory> shared(new X11SharedMemory(connection, static_cast<uint32_t*>(memory), bytes));
  const uint32_t segment = xcb_generate_id(connection);
  xcb_generic_error_t* error =
      xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, static_cast<uint32_t>(id), 0));
  if (error != nullptr) {
    std::free(error);
    return nullptr;
  }
  shared->segment_ = segment;
  return shared;
}

X11SharedMemory::~X11SharedMemory() {
  // The server detaches after every request sent before, so a put still
  // waiting there reads the pixels first.
  if (segment_ != 0) {
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
  }
  shmdt(pixels_);
}
