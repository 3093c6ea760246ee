// The catalogue of pictures: drawing each on its own canvas.
#include "art_picture.h"

std::string ArtPicture::fileName() const {
  switch (kind) {
    case ArtKind::Icon:
      return name + ".ico";
    case ArtKind::Cursor:
      return name + ".cur";
    default:
      return name + ".bmp";
  }
}

namespace {

bool Draw(ArtCatalogue& catalogue, ArtPicture& picture, const ArtDraw& draw, bool rich, std::vector<uint32_t>& into) {
  ArtCanvas canvas;
  if (!ArtCanvasOpen(canvas, picture.width, picture.height)) {
    catalogue.error = "cannot make a canvas for " + picture.name;
    return false;
  }
  const bool clear = picture.kind == ArtKind::Icon || picture.kind == ArtKind::Cursor;
  if (clear) ArtFill(canvas, 0, 0, picture.width, picture.height, kArtClear);
  draw(canvas, rich);
  into = ArtCanvasPixels(canvas);
  ArtCanvasClose(canvas);
  return true;
}

bool AddPicture(ArtCatalogue& catalogue, ArtPicture picture, const ArtDraw& draw) {
  if (!Draw(catalogue, picture, draw, picture.kind == ArtKind::Bitmap256, picture.pixels)) return false;
  if (picture.kind == ArtKind::Icon && !Draw(catalogue, picture, draw, true, picture.rich)) return false;
  catalogue.pictures.push_back(std::move(picture));
  return true;
}

}  // namespace

bool ArtAdd(ArtCatalogue& catalogue, const std::string& module, const std::string& name, ArtKind kind, int width,
            int height, const ArtDraw& draw) {
  ArtPicture picture;
  picture.module = module;
  picture.name = name;
  picture.kind = kind;
  picture.width = width;
  picture.height = height;
  return AddPicture(catalogue, std::move(picture), draw);
}

bool ArtAddCursor(ArtCatalogue& catalogue, const std::string& module, const std::string& name, int hotX, int hotY,
                  const ArtDraw& draw) {
  ArtPicture picture;
  picture.module = module;
  picture.name = name;
  picture.kind = ArtKind::Cursor;
  picture.width = 32;
  picture.height = 32;
  picture.hotX = hotX;
  picture.hotY = hotY;
  return AddPicture(catalogue, std::move(picture), draw);
}

bool ArtAddFile(ArtCatalogue& catalogue, const std::string& module, const std::string& folder, const std::string& name,
                ArtKind kind, int width, int height, const ArtDraw& draw) {
  ArtPicture picture;
  picture.module = module;
  picture.folder = folder;
  picture.name = name;
  picture.kind = kind;
  picture.width = width;
  picture.height = height;
  return AddPicture(catalogue, std::move(picture), draw);
}
