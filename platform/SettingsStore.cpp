#include "platform/SettingsStore.h"

#include <limits>

#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore() : settings_(std::make_unique<QSettings>(FilePath(), QSettings::IniFormat)) {
  settings_->beginGroup(kSection);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/VordexMFC/VordexMFC.ini");
}

bool SettingsStore::KeyExists() const { return !settings_->allKeys().isEmpty(); }

std::optional<int32_t> SettingsStore::Value(const QString& name) const {
  // A value with a comma reads as a list, whose text is empty: not a number either.
  const QString text = settings_->value(name).toString().trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok, 10);
  if (!ok || number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

void SettingsStore::SetValue(const QString& name, int32_t value) { settings_->setValue(name, value); }

bool SettingsStore::Sync() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}
