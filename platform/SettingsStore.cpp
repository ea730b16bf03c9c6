#include "platform/SettingsStore.h"

#include <limits>

#include <QIODevice>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Far more than five numbers need; the rest of a larger file is not read.
constexpr qint64 kMaxFileBytes = 64 * 1024;

// The INI layout QSettings writes, read and written by us: [section] lines and
// key=value lines, every value plain text. Qt's own INI reader decodes values
// that begin with '@' as binary variants with sizes taken from the file, so a
// damaged or hostile file could make it reserve gigabytes; here such a value is
// only text, which is no number and is ignored like any other.
bool ReadIni(QIODevice& device, QSettings::SettingsMap& map) {
  const QByteArray bytes = device.read(kMaxFileBytes);
  QString section;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      section = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    const QString path = section.isEmpty() || section == u"General" ? key : section + u'/' + key;
    map.insert(path, line.mid(equals + 1).trimmed());
  }
  return true;
}

bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map) {
  QString current;
  bool first = true;
  QByteArray out;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const qsizetype slash = it.key().lastIndexOf(u'/');
    const QString section = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
    if (first || section != current) {
      if (!first) out += '\n';
      out += '[' + section.toUtf8() + "]\n";
      current = section;
      first = false;
    }
    out += it.key().mid(slash + 1).toUtf8() + '=' + it.value().toString().toUtf8() + '\n';
  }
  return device.write(out) == out.size();
}

QSettings::Format IniFormat() {
  static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), ReadIni, WriteIni);
  return format;
}

}  // namespace

SettingsStore::SettingsStore() : settings_(std::make_unique<QSettings>(FilePath(), IniFormat())) {
  settings_->beginGroup(kSection);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/VordexMFC/VordexMFC.ini");
}

bool SettingsStore::KeyExists() const { return !settings_->allKeys().isEmpty(); }

std::optional<int32_t> SettingsStore::Value(const QString& name) const {
  const QString text = settings_->value(name).toString();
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
