<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Big Vordex</source>
        <translation>About Big Vordex</translation>
    </message>
    <message>
        <source>Big Vordex Version 1.0</source>
        <translation>Big Vordex Version 1.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CNameDlg</name>
    <message>
        <source>Введите ваше имя:</source>
        <translation>Enter your name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CRecordsDlg</name>
    <message>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Очки</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Линии</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Рекорды</source>
        <translation>High Scores</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CSettingsDlg</name>
    <message>
        <source>Настройка игры</source>
        <translation>Game Settings</translation>
    </message>
    <message>
        <source>На каком уровне вы желаете играть ?</source>
        <translation>Which level would you like to play?</translation>
    </message>
    <message>
        <source>Настройка</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Играть все время на одном уровне</source>
        <translation>Play at the same level all the time</translation>
    </message>
    <message>
        <source>Уровень игры постепенно увеличивается</source>
        <translation>The level rises step by step</translation>
    </message>
    <message>
        <source>Играет музыка</source>
        <translation>Music plays</translation>
    </message>
    <message>
        <source>Звучат звуки</source>
        <translation>Sounds play</translation>
    </message>
    <message>
        <source>Принимаю</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Уровень %1</source>
        <translation>Level %1</translation>
    </message>
</context>
<context>
    <name>CVordexMFCApp</name>
    <message>
        <source>All Files (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>Cannot open the file &quot;%1&quot;.</source>
        <translation>Cannot open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Cannot save the file &quot;%1&quot;.</source>
        <translation>Cannot save the file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: vordex [OPTION...] [FILE]

Big Vordex, a falling-block puzzle game. Steer the falling figures into the
glass with the arrow keys (up turns, down drops), P pauses, S and L save and
load the glass, F2 shows the ten best; a left click fits the window around
the glass, a right click opens the settings. FILE, when given, is opened as
the document, which holds no data.

Options
      --record FILE  write a journal of the run to FILE, from which vordex-sim
                     --replay plays the game again (VORDEX_RECORD=DIR in the
                     environment starts a new journal in DIR for every run)
  -h, --help         this text
      --version      the version

The game keeps records.dat and save1.vdx in the directory it is started in;
vordex-play starts it in ${XDG_DATA_HOME:-~/.local/share}/vordex. Qt&apos;s own
settings come from its environment (WAYLAND_DISPLAY, DISPLAY,
QT_QPA_PLATFORM). More in the manual: man 6 vordex.

Exit status: 0 the window was closed (or the game ended on SIGTERM, SIGINT,
SIGHUP or SIGUSR1), 1 FILE or the journal could not be opened, or no display
could be, 2 bad arguments.
</source>
        <translation>Usage: vordex [OPTION...] [FILE]

Big Vordex, a falling-block puzzle game. Steer the falling figures into the
glass with the arrow keys (up turns, down drops), P pauses, S and L save and
load the glass, F2 shows the ten best; a left click fits the window around
the glass, a right click opens the settings. FILE, when given, is opened as
the document, which holds no data.

Options
      --record FILE  write a journal of the run to FILE, from which vordex-sim
                     --replay plays the game again (VORDEX_RECORD=DIR in the
                     environment starts a new journal in DIR for every run)
  -h, --help         this text
      --version      the version

The game keeps records.dat and save1.vdx in the directory it is started in;
vordex-play starts it in ${XDG_DATA_HOME:-~/.local/share}/vordex. Qt&apos;s own
settings come from its environment (WAYLAND_DISPLAY, DISPLAY,
QT_QPA_PLATFORM). More in the manual: man 6 vordex.

Exit status: 0 the window was closed (or the game ended on SIGTERM, SIGINT,
SIGHUP or SIGUSR1), 1 FILE or the journal could not be opened, or no display
could be, 2 bad arguments.
</translation>
    </message>
</context>
<context>
    <name>DialogPrompts</name>
    <message>
        <source>В Н И М А Н И Е ! ! !</source>
        <translation>A T T E N T I O N ! ! !</translation>
    </message>
    <message>
        <source> Уверены, что хотите выйти </source>
        <translation> Are you sure you want to quit </translation>
    </message>
</context>
<context>
    <name>GlassPainter</name>
    <message>
        <source>ОЧКИ</source>
        <translation>SCORE</translation>
    </message>
    <message>
        <source>ЛИНИЙ</source>
        <translation>LINES</translation>
    </message>
    <message>
        <source>УРОВЕНЬ</source>
        <translation>LEVEL</translation>
    </message>
    <message>
        <source>ВРЕМЯ</source>
        <translation>TIME</translation>
    </message>
</context>
<context>
    <name>KeyChannel</name>
    <message>
        <source>ERROR - Create mail slot for two player</source>
        <translation>ERROR - Create mail slot for two player</translation>
    </message>
</context>
</TS>
