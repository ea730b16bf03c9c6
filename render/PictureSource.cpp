/*
 * Ties the background search to the picture loader: each Next advances the shared search, then
 * loads what it reached.
 */
#include "render/PictureSource.h"

#include "platform/PictureLoader.h"
#include "render/BackgroundSearch.h"

namespace {

class SearchedPictures final : public PictureSource {
 public:
  bool Next(Surface& store) override { return LoadPicture(store, BackgroundSearch::Shared().Advance()); }
};

}  // namespace

PictureSource& PictureSource::Shared() {
  static SearchedPictures pictures;
  return pictures;
}
