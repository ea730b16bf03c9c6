// The shell on Qt's offscreen platform: the application started as the
// program starts it, the view's events, the frame, the document commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/VordexMFCApp.h"
#include "app/VordexMFCDoc.h"
#include "app/VordexMFCView.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "game/TimerPeriod.h"
#include "platform/SettingsStore.h"
#include "records/Records.h"
#include "testing/ModalScript.h"

namespace {

namespace fs = std::filesystem;

// A started application; the first-start settings dialog is answered with Escape.
class ShellTest : public testing::Test {
 protected:
  // The settings dialog may open only once the event loop runs, so the wait both lets it appear
  // and proves that it did. The closer lives just for this function; a test that expects further
  // dialogs brings its own. A failed ASSERT here keeps the test body from running on a
  // half-started application.
  void SetUp() override {
    ModalScript closer;
    ASSERT_TRUE(app_.InitInstance({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Titles().isEmpty(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
  }

  // These three go through the main frame, so they are for use after InitInstance has succeeded,
  // as SetUp makes sure.
  [[nodiscard]] CMainFrame& Frame() { return *app_.MainFrame(); }
  [[nodiscard]] CVordexMFCView& View() { return *Frame().View(); }
  [[nodiscard]] GameState& State() { return View().GetGame().State(); }

  // Sends the event straight to the view, past the shortcut handling that QTest's key functions go
  // through. It also sets what those do not offer here: any text for a key, and the auto-repeat
  // flag.
  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {},
           bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(&View(), &event);
  }

  // A press as the window system delivers it: offered to shortcuts first.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QTest::keyPress(&View(), static_cast<Qt::Key>(key), modifiers);
    if (!text.isEmpty()) Key(QEvent::KeyPress, key, modifiers, text);
  }

  CVordexMFCApp app_;
};

// Every title the main frame takes, from before the frame exists: the start-up
// waits run the event loop, so the game may tick before the test looks.
class TitleRecorder : public QObject {
 public:
  // A filter on the application object sees the events of every object in its thread, so it can be
  // in place before there is a frame to watch.
  TitleRecorder() { qApp->installEventFilter(this); }
  ~TitleRecorder() override { qApp->removeEventFilter(this); }
  [[nodiscard]] const QStringList& Titles() const { return titles_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange && dynamic_cast<CMainFrame*>(object) != nullptr) {
      const QString title = static_cast<QWidget*>(object)->windowTitle();
      // Setting the same title again adds nothing, so the list holds changes only and can be
      // compared whole.
      if (titles_.isEmpty() || titles_.back() != title) titles_.append(title);
    }
    // The event goes on to its receiver; the recorder only watches.
    return false;
  }

 private:
  QStringList titles_;
};

class ShellTitleTest : public ShellTest {
 protected:
  // Built after the base fixture's app_ but before SetUp calls InitInstance, which is what lets it
  // catch the titles of the start.
  TitleRecorder recorder_;
};

TEST_F(ShellTitleTest, StartsTitledUntitledThenThePlayerFromTheFirstTick) {
  EXPECT_TRUE(Frame().windowFlags().testFlag(Qt::FramelessWindowHint));
  // Makes sure at least one tick has happened. If the timer has already ticked during the start,
  // the title is the same and the recorder drops the repeat.
  View().GetGame().Tick(1);
  const QStringList& titles = recorder_.Titles();
  // Titles taken before the first "Untitled - VordexMFC" are cut off; from there on the list must
  // match exactly, so an extra title in between fails too.
  EXPECT_EQ(titles.mid(titles.indexOf("Untitled - VordexMFC")),
            QStringList({"Untitled - VordexMFC", "PLAYER-1 - VordexMFC"}))
      << titles.join(" | ").toStdString();
}

// Pause is a toggle, which makes a doubled key-down visible: handled twice, the first P would take
// Paused from 0 to 1 and back to 0. The Shift press shows that the modifier does not matter.
TEST_F(ShellTest, EachPressIsOneKeyDownEvenThroughTheShortcutOffer) {
  QTest::keyClick(&View(), Qt::Key_P);
  EXPECT_EQ(State().Paused, 1);
  QTest::keyClick(&View(), Qt::Key_P, Qt::ShiftModifier);
  EXPECT_EQ(State().Paused, 0);
  QTest::keyClick(&View(), Qt::Key_Pause);
  EXPECT_EQ(State().Paused, 1);
}

TEST_F(ShellTest, HeldSideKeyStaysHeldThroughAutoRepeat) {
  QTest::keyPress(&View(), Qt::Key_Left);
  EXPECT_TRUE(State().LeftHeld);
  EXPECT_EQ(State().MoveDelay, 85);
  // Cleared by hand so that the 85 expected below can come only from the repeated press, not from
  // the first one.
  State().MoveDelay = 0;
  Key(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, {}, true);
  Key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, {}, true);
  EXPECT_TRUE(State().LeftHeld);
  EXPECT_EQ(State().MoveDelay, 85) << "a repeated press is another key-down";
  // A release without the auto-repeat flag is the real one, and it ends the hold.
  QTest::keyRelease(&View(), Qt::Key_Left);
  EXPECT_FALSE(State().LeftHeld);
}

TEST_F(ShellTest, KeysReachTheGameAlsoWhenAShortcutTakesThem) {
  // The tick gives the title the player's name, so that the command's return to "Untitled" shows
  // as a change.
  View().GetGame().Tick(1);
  ASSERT_EQ(Frame().windowTitle(), "PLAYER-1 - VordexMFC");
  // Down is pressed and not released: DropHeld still being set after Ctrl+N shows that the new
  // document left the game's state alone.
  QTest::keyPress(&View(), Qt::Key_Down, Qt::NoModifier);
  QTest::keyClick(&View(), Qt::Key_N, Qt::ControlModifier);  // the new-document command
  EXPECT_EQ(Frame().windowTitle(), "Untitled - VordexMFC");
  EXPECT_TRUE(State().DropHeld) << "the game goes on unchanged";
}

TEST_F(ShellTest, EditKeysAndPaneKeysHaveNoCommand) {
  // With the player's name in the title, a new-document command set off by one of the keys would
  // show at once as "Untitled".
  View().GetGame().Tick(1);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {Qt::Key_Z, Qt::ControlModifier},    {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_X, Qt::ControlModifier},
      {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier},     {Qt::Key_Insert, Qt::ControlModifier},
      {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_Insert, Qt::ShiftModifier},  {Qt::Key_F6, Qt::NoModifier},
      {Qt::Key_F6, Qt::ShiftModifier},
  };
  // Notes any dialog a key might open and closes it, so that a wrong command fails the check after
  // the loop instead of blocking the test.
  ModalScript closer;
  for (const auto& k : keys) {
    QTest::keyClick(&View(), k.key, k.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(Frame().windowTitle(), "PLAYER-1 - VordexMFC")
        << QKeySequence(k.key | k.modifiers).toString().toStdString();
  }
  EXPECT_TRUE(closer.Titles().isEmpty()) << closer.Titles().join(", ").toStdString();
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_FALSE(fs::exists("save1.vdx")) << "no key typed a save";
  EXPECT_EQ(State().Paused, 0);
}

TEST_F(ShellTest, TypedSaveCharactersOfBothLayoutsSaveTheSnapshot) {
  struct Case {
    int key;
    const char* text;
    bool saves;
  } const cases[] = {
      {Qt::Key_S, "s", true},
      {0x042B, "ы", true},         // the key of Ы
      {Qt::Key_S, "\x13", false},  // Ctrl+S types nothing
  };
  // The first and last rows send the same key code without modifiers and differ only in the text,
  // so it is the typed character that decides, not the key.
  for (const Case& c : cases) {
    // Removed before each case, or the file saved by an earlier row would hide a missing save or
    // look like a wrong one.
    fs::remove("save1.vdx");
    Key(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromUtf8(c.text));
    EXPECT_EQ(fs::exists("save1.vdx"), c.saves) << c.text;
  }
}

// Counts the cells with a non-zero Color over the whole grid of 80 columns by 50 rows; each
// comparison adds 0 or 1.
[[nodiscard]] int OccupiedCells(const CGlass& glass) {
  int count = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) count += glass.GetCell(x, y).Color != 0;
  }
  return count;
}

// What the "Рекорды" dialog showed while F2 held it open, before Escape closed it.
struct RecordsSeen {
  QString title;
  QStringList rows;  // place, name, score, lines and time of each place
  int cells = -1;    // occupied cells of the glass meanwhile
  // Stays -1 if the timer found no dialog, which then fails the check for 1.
  int paused = -1;
};

// F2 is a key like any other first (its key-down takes the figure out of the
// grid), then the frame's accelerator: the ten best in a dialog that takes the
// focus, which pauses the game.
TEST_F(ShellTest, F2ShowsTheTenBestInADialogThatPausesTheGame) {
  View().Records().AddRecord(1500, 12, 125, "\xC8\xE3\xF0\xEE\xEA");  // "Игрок" in Windows-1251
  const auto pressF2 = [this] {
    RecordsSeen seen;
    // The timer has to be set before the key is sent: the dialog runs its own event loop inside
    // keyClick, which returns only after Escape has closed it. That is also why the callback may
    // fill the local seen by reference, as pressF2 has not returned yet.
    QTimer::singleShot(50, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr) return;
      seen.title = dialog->windowTitle();
      for (int place = 1; place <= 10; ++place) {
        QStringList row;
        for (const char* column : {"place", "name", "score", "lines", "time"}) {
          // The labels are found by object name, column and place together: the score of the
          // fourth place is "score4". A missing label gives "?", so the row fails to match instead
          // of crashing the test.
          const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(column) + QString::number(place));
          row.append(label != nullptr ? label->text() : QStringLiteral("?"));
        }
        seen.rows.append(row.join(QLatin1Char(' ')));
      }
      seen.cells = OccupiedCells(View().Glass());
      seen.paused = State().Paused;
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(&View(), Qt::Key_F2);
    return seen;
  };

  const RecordsSeen running = pressF2();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed it";
  EXPECT_EQ(running.title, QStringLiteral("Рекорды"));
  QStringList expected;
  for (int place = 1; place <= 10; ++place) {
    const RecordEntry& entry = View().Records().Entry(place - 1);
    // The stored name is in Windows-1251 bytes, which fromLatin1 would turn into other letters, so
    // the added record's name is spelt out. The other names are compared as Latin-1.
    const QString name = place == 4 ? QStringLiteral("Игрок") : QString::fromLatin1(View().Records().NameOf(place - 1));
    expected.append(QStringLiteral("%1 %2 %3 %4 %5:%6")
                        .arg(place)
                        .arg(name)
                        .arg(entry.Score)
                        .arg(entry.Lines)
                        .arg(entry.Seconds / 60, 2, 10, QLatin1Char('0'))
                        .arg(entry.Seconds % 60, 2, 10, QLatin1Char('0')));
  }
  EXPECT_EQ(running.rows, expected);
  // A fixed row beside the computed ones, so that a mistake shared by the dialog and the loop
  // above cannot pass. The 125 seconds become 125 / 60 = 2 and 125 % 60 = 5, each padded to two
  // digits: 02:05.
  EXPECT_EQ(running.rows.value(3), QStringLiteral("4 Игрок 1500 12 02:05"));
  EXPECT_EQ(running.paused, 1) << "the dialog took the focus";
  EXPECT_EQ(State().Paused, 1) << "and the game stays paused after it";

  // Paused, no tick puts the figure back while the dialog is open.
  State().Paused = 0;
  // The first F2 took the figure out and the pause kept it out. One running tick puts it back, so
  // there is a full count to compare with; pausing again at once keeps the grid still until the
  // second F2.
  View().GetGame().Tick(1);
  State().Paused = 1;
  const int withFigure = OccupiedCells(View().Glass());
  ASSERT_GT(withFigure, 0);
  EXPECT_LT(pressF2().cells, withFigure) << "the key-down took the figure out of the grid first";
}

TEST_F(ShellTest, LosingTheFocusPausesAndGainingItDoesNotResume) {
  Frame().show();
  View().setFocus();
  // The game must be running here, or the 1 after the focus loss would prove nothing.
  ASSERT_EQ(State().Paused, 0);
  // The focus events are sent by hand, so the test does not depend on how the platform moves the
  // focus between windows.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&View(), &out);
  EXPECT_EQ(State().Paused, 1);
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(&View(), &in);
  EXPECT_EQ(State().Paused, 1);
}

TEST_F(ShellTest, LeftButtonFitsTheFrameAroundTheGlass) {
  // With tiles of 10 pixels the glass of 80 by 50 cells measures 800 by 500, the size expected
  // below.
  View().GetGame().RebuildTiles(10);
  // Any size other than the fitted one will do; it makes sure that the click has something to
  // change.
  Frame().resize(1000, 700);
  QTest::mouseClick(&View(), Qt::LeftButton);
  QTest::qWait(20);
  // Frame and view end up with the same size, so the frame adds no border of its own around the
  // glass.
  EXPECT_EQ(Frame().size(), QSize(800, 500));
  EXPECT_EQ(View().size(), QSize(800, 500));
  EXPECT_EQ(State().Paused, 0) << "the click neither pauses nor resumes";
}

TEST_F(ShellTest, RightButtonRunsTheSettingsAndRetimesTimer1) {
  // The period before any settings are confirmed by the click; it differs from the 37 expected
  // later, so the retiming is visible.
  EXPECT_EQ(View().Timer1Period(), 25);
  ModalScript closer;
  QTest::mouseClick(&View(), Qt::RightButton);
  EXPECT_EQ(closer.Titles(), QStringList{QStringLiteral("Настройка игры")});
  // The first check ties the period to the level in the settings, the second pins the number for
  // level 1, so a change in TimerPeriodFor itself is noticed as well.
  EXPECT_EQ(View().Timer1Period(), TimerPeriodFor(View().Settings().Values().LevelNumber));
  EXPECT_EQ(View().Timer1Period(), 37) << "the stored default level is 1";
}

// The regions of the paint events a widget gets.
class PaintRecorder final : public QObject {
 public:
  // Watches one widget only. The filter returns false, so the widget still paints, and one region
  // is kept for each paint event: the size of the list is the number of paints.
  explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) regions.append(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  QList<QRegion> regions;
};

// The generator's state after the twelve draws of each frame composed.
uint32_t StateAfterFrames(uint32_t state, int frames) {
  // Repeats the generator's own step; the unsigned arithmetic wraps at 2^32, which is part of the
  // formula. From state 0 the first step gives 2531011. With these constants the sequence runs
  // through all 2^32 states before it repeats, so one draw too many or too few cannot end on the
  // expected state.
  for (int i = 0; i < 12 * frames; ++i) state = state * 214013u + 2531011u;
  return state;
}

// What the window shows of the view, as the window system would hand it out.
QImage WindowPixels(CMainFrame& frame, QWidget& view) {
  // The view's origin in the frame's coordinates, because grabWindow counts from the corner of the
  // window whose id it is given.
  const QPoint at = view.mapTo(&frame, QPoint());
  return frame.screen()
      ->grabWindow(frame.winId(), at.x(), at.y(), view.width(), view.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Both this and WindowPixels give Format_RGB32 at the view's size, so the two images can be
// compared with ==.
QImage SurfacePixels(const Surface& pixels, QSize size) {
  // This image only wraps the surface's memory, four bytes to a pixel and no padding between rows.
  // The copy below takes the wanted part into memory of its own, so the result stays valid when
  // the surface is composed anew.
  const QImage all(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                   static_cast<qsizetype>(pixels.Width()) * 4, QImage::Format_RGB32);
  return all.copy(QRect(QPoint(), size));
}

TEST_F(ShellTest, EachPaintComposesOneFrameAndATickShowsOnlyWhatChanged) {
  // Fitted around the glass and running, as after the first ticks.
  View().GetGame().RebuildTiles(10);
  QTest::mouseClick(&View(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return View().size() == QSize(800, 500); }));
  State().Paused = 0;
  // Handles the paints still waiting from the resize before the recorder is attached and the
  // generator's state is first read; each would compose a frame and draw from the generator.
  QApplication::processEvents();
  PaintRecorder paints(View());
  QList<QRegion> shown;
  View().OnShown([&](const QRegion& region) { shown.append(region); });

  for (int tick = 1; tick <= 3; ++tick) {
    shown.clear();
    // The state is read right before the tick and compared right after it. Twelve draws in between
    // mean one frame composed and no other use of the generator by the tick.
    const uint32_t before = Random::State();
    View().GetGame().Tick(1);
    EXPECT_EQ(Random::State(), StateAfterFrames(before, 1)) << "tick " << tick;
    ASSERT_EQ(shown.size(), 1) << "tick " << tick << ": the frame shown once";
    const QRect bounds = shown.front().boundingRect();
    EXPECT_GT(bounds.width() * bounds.height(), 0) << "tick " << tick;
    // The limit is 4000 pixels, one hundredth of the window or 40 tiles of 10 by 10. Repainting
    // everything, or even a full row and a half of the glass, would go past it.
    EXPECT_LT(bounds.width() * bounds.height(), 800 * 500 / 100) << "tick " << tick << ": the falling figure's edges";
    EXPECT_EQ(WindowPixels(Frame(), View()), SurfacePixels(View().Pixels(), View().size()))
        << "tick " << tick << ": the window shows the frame composed";
  }

  // The window uncovered again: a frame composed, and the whole window shown.
  paints.regions.clear();
  // Read before the window is hidden, so that every frame composed for showing it again is
  // counted.
  const uint32_t before = Random::State();
  Frame().hide();
  Frame().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
  // A window can count as exposed before its view has handled a paint, and front() below needs at
  // least one region.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.isEmpty(); }));
  QApplication::processEvents();
  EXPECT_EQ(paints.regions.front(), QRegion(View().rect()));
  EXPECT_EQ(WindowPixels(Frame(), View()), SurfacePixels(View().Pixels(), View().size()));
  // The number of paints is the window system's choice, so the expected state follows from the
  // paints recorded: two of them would mean 24 draws.
  EXPECT_EQ(Random::State(), StateAfterFrames(before, static_cast<int>(paints.regions.size())))
      << "one frame for each paint the window system asks for";
}

TEST_F(ShellTest, PaintHandsTheDocumentTheViewsReferences) {
  Frame().show();
  // Unlike update(), repaint() paints before it returns, so the document can be checked on the
  // next line. It does nothing for a hidden widget, hence the show() first.
  View().repaint();
  EXPECT_EQ(app_.Document()->Glass(), &View().Glass());
  EXPECT_EQ(app_.Document()->Records(), &View().Records());
}

TEST_F(ShellTest, ClosingWithoutAQualifyingScoreClosesAtOnce) {
  Frame().show();
  // Painting is what hands the document its references, as the test above shows, so the close runs
  // with the records in place.
  View().repaint();
  ModalScript closer;
  // close() returns true only if the close event was accepted; the empty list of titles adds that
  // no question was asked on the way.
  EXPECT_TRUE(Frame().close());
  EXPECT_TRUE(closer.Titles().isEmpty());
}

// The framework's own settings area, where the recent-file list lives.
QStringList StoredRecentFiles() {
  // A settings object of its own, so the tests see what was stored and not just what the
  // application holds in memory.
  QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Local AppWizard-Generated Applications", "VordexMFC");
  settings.beginGroup("Recent File List");
  QStringList files;
  // Reads one place more than the list's four, so that a fifth entry written by mistake would
  // show.
  for (int i = 1; i <= 5; ++i) {
    const QString value = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!value.isEmpty()) files.append(value);
  }
  return files;
}

class DocumentCommandsTest : public ShellTest {
 protected:
  // The temporary stream is closed at the end of its statement, so the content is complete on disk
  // before the path is returned. The path is absolute, the form in which the recent list is
  // compared.
  static QString MakeFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
    return QString::fromStdString(fs::absolute(name).string());
  }
};

TEST_F(DocumentCommandsTest, OpenedFilesTitleTheDocumentAndFillTheRecentListOfFour) {
  QStringList opened;
  for (int i = 1; i <= 5; ++i) {
    // Prepending keeps the newest first, the order of the recent list: after the loop it runs from
    // doc5 to doc1, and the first four leave out doc1.
    opened.prepend(MakeFile("doc" + std::to_string(i) + ".txt", "keep me"));
    ASSERT_TRUE(app_.OpenDocumentFile(opened.front()));
  }
  EXPECT_EQ(StoredRecentFiles(), opened.mid(0, 4));
  EXPECT_EQ(app_.RecentFiles(), opened.mid(0, 4));
  EXPECT_EQ(Frame().windowTitle(), "doc5.txt - VordexMFC");
  EXPECT_EQ(QFile(opened.front()).size(), 7) << "opening reads and writes nothing";

  // Index 2 is doc3, which is still in the list. Opening it again moves it instead of adding it,
  // so the size stays at four.
  ASSERT_TRUE(app_.OpenDocumentFile(opened.at(2)));
  EXPECT_EQ(StoredRecentFiles().front(), opened.at(2)) << "an opened file moves to the top";
  EXPECT_EQ(StoredRecentFiles().size(), 4);
}

// A recent-file list file far larger than any real one: the start neither
// takes it in nor spends its memory on it, an opened file is listed in memory
// alone, the file stays as it was and standard error says so once.
TEST_F(DocumentCommandsTest, ARecentListFileTooLargeIsNeitherReadNorReplaced) {
  // Has to be the very file that the settings object in StoredRecentFiles opens: its organization
  // is the directory, its application the file name.
  const fs::path file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
                        "/Local AppWizard-Generated Applications/VordexMFC.ini";
  // The filler alone is as long as the limit, so the lines before it take the file over.
  // Semicolons begin a comment in an INI file, so QSettings can still read the entry, which is how
  // the test later finds "/kept". The group's name is written with %20, as QSettings escapes
  // spaces.
  const std::string text = "[Recent%20File%20List]\nFile1=/kept\n" + std::string(SettingsStore::kMaxFileBytes, ';');
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  testing::internal::CaptureStderr();
  {
    // The block ends the second application before standard error is read and the file measured,
    // so whatever its destructor writes or says is covered too.
    ModalScript closer;
    CVordexMFCApp other;
    ASSERT_TRUE(other.InitInstance({}));
    EXPECT_TRUE(other.RecentFiles().isEmpty());
    const QString opened = MakeFile("doc.txt", "x");
    ASSERT_TRUE(other.OpenDocumentFile(opened));
    EXPECT_EQ(other.RecentFiles(), QStringList{opened});
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::file_size(file), text.size());
  EXPECT_EQ(StoredRecentFiles(), QStringList{"/kept"}) << "the file is left as it was";
  const std::string line = "vordex: cannot read " + file.string() + " (File too large); it is left as it is\n";
  EXPECT_NE(said.find(line), std::string::npos) << said;
  // The first and the last find are at the same place only if the line occurs once. Both would
  // also agree on npos, so the check above is needed with it.
  EXPECT_EQ(said.find(line), said.rfind(line)) << "said once";
}

TEST_F(DocumentCommandsTest, AFileThatCannotBeOpenedFailsTheStartWithAMessage) {
  ModalScript closer;
  CVordexMFCApp other;
  EXPECT_FALSE(other.InitInstance({QStringLiteral("no-such-file.vdx")}));
  // Exactly one dialog: the message, with no settings dialog before or after it.
  ASSERT_EQ(closer.Titles().size(), 1);
  EXPECT_EQ(closer.Titles().front(), "VordexMFC");
}

TEST_F(DocumentCommandsTest, SaveNeverEmptiesAFileWithoutAsking) {
  const QString path = MakeFile("opened.txt", "precious");
  // Opened through the document itself, which gives it the path of a file with content that the
  // game did not write.
  ASSERT_TRUE(app_.Document()->OnOpenDocument(path));
  ModalScript closer;  // cancels the Save As dialog
  app_.OnFileSave();
  EXPECT_EQ(closer.Titles().size(), 1) << "Save asks for a name instead";
  // All 8 bytes of "precious" are still there after the cancelled dialog.
  EXPECT_EQ(QFile(path).size(), 8);
}

TEST_F(DocumentCommandsTest, SavingWritesAnEmptyFile) {
  ASSERT_TRUE(app_.Document()->OnSaveDocument(QStringLiteral("new.vdx")));
  EXPECT_TRUE(fs::exists("new.vdx"));
  EXPECT_EQ(fs::file_size("new.vdx"), 0u);
  EXPECT_EQ(app_.Document()->Title(), "new.vdx");
  // No ModalScript is around here: the document has its path from the save above, and the file is
  // empty, so no dialog is expected.
  app_.OnFileSave();  // an empty file of its own is saved again without a question
  EXPECT_EQ(fs::file_size("new.vdx"), 0u);
}

TEST(ShellLifecycle, EndingTheApplicationWritesTheRecordsOnceMore) {
  {
    ModalScript closer;
    CVordexMFCApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(fs::exists("records.dat"));
    // The start has already written the file. Removing it means that the one found after the block
    // can only come from the application's end.
    fs::remove("records.dat");
  }
  ASSERT_TRUE(fs::exists("records.dat")) << "even when no game was played";
  EXPECT_EQ(fs::file_size("records.dat"), 308u);
}

TEST(AboutBox, ShowsTheTitleTheVersionAndOk) {
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), "About Big Vordex");
  QStringList texts;
  for (const QLabel* label : about.findChildren<QLabel*>()) {
    // A label without text must carry a picture; the others are collected, so an additional text
    // in the box would fail the comparison.
    if (label->text().isEmpty()) {
      EXPECT_FALSE(label->pixmap().isNull()) << "the icon";
    } else {
      texts.append(label->text());
    }
  }
  EXPECT_EQ(texts, QStringList{"Big Vordex Version 1.0"});
  // The button's object name is "1", by which it is found whatever its text.
  const auto* ok = about.findChild<QPushButton*>("1");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->text(), "OK");
}

}  // namespace
