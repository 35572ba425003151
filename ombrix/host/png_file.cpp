// The picture is encoded in memory and then written with every step checked: the image library's own
// file writing does not report a write that fails only when the file is flushed or closed.
#include "ombrix/host/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ombrix {
namespace {

// An SDL stream that collects what is written into a string.
struct MemoryStream {
  std::string bytes;
  std::size_t at = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(StreamOf(self).bytes.size()); };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    auto& s = StreamOf(self);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.at) : Sint64(s.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s.at = std::size_t(base + offset);
    return Sint64(s.at);
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto& s = StreamOf(self);
    const std::size_t length = size * count;
    if (s.bytes.size() < s.at + length) s.bytes.resize(s.at + length);
    std::memcpy(s.bytes.data() + s.at, data, length);
    s.at += length;
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

std::optional<std::string> WriteBytes(const std::string& path, const std::string& bytes) {
  auto failed = [&] { return "cannot write '" + path + "': " + std::strerror(errno); };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return failed();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = writeError;
  if (!written || !closed) return failed();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SavePngFile(SDL_Surface* surface, const std::string& path) {
  MemoryStream stream;
  SDL_RWops* rw = OpenMemoryStream(stream);
  if (!rw || IMG_SavePNG_RW(surface, rw, /*freedst=*/1) != 0)
    return "cannot encode the picture for '" + path + "': " + SDL_GetError();
  return WriteBytes(path, stream.bytes);
}

}  // namespace ombrix
