#pragma once

#include <QString>
#include <QWidget>
#include <QtTest/QTest>

// Types text as key events with text, Cyrillic included (QTest::keyClicks only does Latin-1).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
