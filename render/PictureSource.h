#pragma once

class Surface;

// Where the background pictures come from: each Next is one change of picture,
// the search stepped on and the picture it reaches loaded as the store. Whether
// a picture came, and its size, is an answer the game gets from outside.
class PictureSource {
 public:
  virtual ~PictureSource() = default;

  // True when a picture was loaded and is now the store; otherwise the store is as it was.
  [[nodiscard]] virtual bool Next(Surface& store) = 0;

  // The search through "m:\*.jpg" (or the fallback name) and the JPEG loader;
  // in vordex_pictures, the part of the renderer that decodes over Qt.
  [[nodiscard]] static PictureSource& Shared();
};
