#pragma once

#include <QDialog>

// The about box: the icon, "Big Vordex Version 1.0" and OK. No data.
class CAboutDlg final : public QDialog {
 public:
  CAboutDlg();
};
