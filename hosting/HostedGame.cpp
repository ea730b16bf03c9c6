#include "hosting/HostedGame.h"

#include "game/FigureTable.h"
#include "game/GameHost.h"
#include "game/GameSession.h"
#include "game/Random.h"
#include "platform/Surface.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"
#include "records/RecordPrompts.h"
#include "records/Records.h"
#include "render/GlassPainter.h"
#include "render/PictureSource.h"
#include "render/PixelFreePainter.h"
#include "render/ViewPaint.h"
#include "replay/GameLayer.h"

namespace {

// A search that never finds a picture.
class NoPictureSource final : public PictureSource {
 public:
  bool Next(Surface& /*store*/) override { return false; }
};

[[nodiscard]] PictureSource& NoPictures() {
  static NoPictureSource none;
  return none;
}

}  // namespace

// The host as the rules see it: its roles summed up.
class HostedGame::Roles final : public GameHost {
 public:
  // Copying HostRoles copies references only, so the calls below still reach the host's own
  // objects.
  explicit Roles(const HostRoles& roles) : roles_(roles) {}

  uint32_t TickCount() const override { return roles_.clock.TickCount(); }
  void Sleep(int milliseconds) override { roles_.clock.Sleep(milliseconds); }
  void Repaint(bool erase) override { roles_.window.Repaint(erase); }
  ScopedWindowSurface AcquireWindowSurface() override { return roles_.window.AcquireWindowSurface(); }
  int ClientHeight() const override { return roles_.window.ClientHeight(); }
  void SetTitle(const std::string& title) override { roles_.window.SetTitle(title); }
  void FitFrameToGlass() override { roles_.window.FitFrameToGlass(); }
  void PlaySound(const char* file) override { roles_.player.PlaySound(file); }
  void OfferRecord() override { roles_.player.OfferRecord(); }
  int AllLevel() const override { return roles_.settings.AllLevel(); }
  int LevelNumber() const override { return roles_.settings.LevelNumber(); }
  std::optional<RemoteKeyMessage> ReadKeyRecord() override { return roles_.keys.ReadKeyRecord(); }
  int PlayerNumber() const override { return roles_.keys.PlayerNumber(); }

 private:
  HostRoles roles_;
};

std::unique_ptr<HostedGame> HostGame(const HostRoles& roles, HostParts parts) {
  // The constructor is private and open to this friend only, so std::make_unique could not call
  // it.
  return std::unique_ptr<HostedGame>(new HostedGame(roles, std::move(parts)));
}

// A fresh process-wide state first, so that every run from the same seed is the same.
HostedGame::HostedGame(const HostRoles& roles, HostParts parts)
    : hostRoles_(roles),
      parts_(std::move(parts)),
      layer_(parts_.layer != nullptr ? *parts_.layer : GameLayer::PassThrough()),
      roles_(std::make_unique<Roles>(roles)),
      noText_(std::make_unique<NullTextPainter>()),
      unseen_(std::make_unique<WindowSurface>()) {
  // The argument parts was moved from in the initializer list, so the body reads parts_. Pictures
  // are wrapped before the session because the drawing factory takes the wrapped source.
  PictureSource& pictures = layer_.WrapPictures(parts_.pictures != nullptr ? *parts_.pictures : NoPictures());
  prompts_ = &layer_.WrapPrompts(roles.prompts);
  ResetFigureTable();
  Random::Seed(Random::kInitialState);
  // Without the table Records() returns null and OfferRecord does nothing.
  if (parts_.records) records_ = std::make_unique<CRecords>();
  session_ = std::make_unique<GameSession>(MakeDrawing(pictures), parts_.seed, layer_.WrapHost(*roles_));
  layer_.Seeded(parts_.seed);
  // Only now is there a game to wrap. Events delivered before this line would meet a null input_.
  input_ = &layer_.WrapInput(session_->GetGame());
}

// The body runs before the members are destroyed, so the layer still gets a live game and glass.
// The session then goes before the records table, in reverse order of declaration.
HostedGame::~HostedGame() { layer_.Ended(GetGame(), Glass()); }

// A factory given by the host replaces either painter, but it is ignored for Drawing::None, which
// yields an empty factory.
GlassDrawingFactory HostedGame::MakeDrawing(PictureSource& pictures) {
  switch (parts_.drawing) {
    case HostParts::Drawing::Pixels:
      return parts_.makeDrawing ? parts_.makeDrawing : MakeGlassPainter(Text(), pictures, parts_.labels);
    case HostParts::Drawing::DrawsOnly:
      return parts_.makeDrawing ? parts_.makeDrawing : MakePixelFreePainter(pictures);
    case HostParts::Drawing::None:
      break;
  }
  return {};
}

TextPainter& HostedGame::Text() { return parts_.text != nullptr ? *parts_.text : *noText_; }

WindowSurface& HostedGame::Destination() { return parts_.surface != nullptr ? *parts_.surface : *unseen_; }

void HostedGame::Tick(int timerId) { input_->Tick(timerId); }

void HostedGame::KeyDown(uint32_t key) { input_->KeyDown(key); }

void HostedGame::KeyUp(uint32_t key) { input_->KeyUp(key); }

void HostedGame::Char(unsigned character) { input_->Char(character); }

void HostedGame::KillFocus() { input_->KillFocus(); }

void HostedGame::Paint() {
  // The layer receives the paint as a callable and decides whether it runs. The count is raised
  // inside, so a paint the layer leaves out is not counted, while one with Drawing::None is.
  layer_.Paint([this] {
    ++paints_;
    switch (parts_.drawing) {
      case HostParts::Drawing::Pixels:
        PaintGameView(Drawing(), Glass(), Destination(), GetGame().State().Paused != 0, Text());
        return;
      case HostParts::Drawing::DrawsOnly:
        // The same DrawAll without pixels, so the painter's random draws are still made; the pause
        // text and the text painter play no part here.
        Drawing().DrawAll(Destination());
        return;
      case HostParts::Drawing::None:
        return;
    }
  });
}

void HostedGame::Started(int period) {
  // The settings, client height and player number are read from the host itself and not through
  // roles_, so they are the host's own values at this moment.
  layer_.Started({hostRoles_.settings.AllLevel(), hostRoles_.settings.LevelNumber(), period,
                  hostRoles_.window.ClientHeight(), hostRoles_.keys.PlayerNumber()});
}

void HostedGame::SettingsShown() { layer_.SettingsShown(); }

void HostedGame::PeriodChanged(int milliseconds) { layer_.PeriodChanged(milliseconds); }

void HostedGame::Fitted() { layer_.Fitted(); }

void HostedGame::Command(std::string_view name) { layer_.Command(name); }

void HostedGame::Closing() { layer_.Closing(); }

void HostedGame::OfferRecord() {
  // The leading :: picks the free function, since the member of the same name hides it. The
  // prompts are the wrapped ones, so the player's answers pass through the layer too.
  if (records_) ::OfferRecord(Glass(), *records_, *prompts_);
}

Game& HostedGame::GetGame() { return session_->GetGame(); }

const Game& HostedGame::GetGame() const { return session_->GetGame(); }

CGlass& HostedGame::Glass() { return session_->Glass(); }

GlassDrawing& HostedGame::Drawing() { return session_->Drawing(); }

const CGlass& HostedGame::Glass() const { return session_->Glass(); }

CFigure& HostedGame::Figure() { return session_->Figure(); }
