#include "platform/SettingsStore.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QStandardPaths>

#include "platform/AtomicFile.h"
#include "platform/FileReport.h"

namespace {

// Far more than five numbers need; the rest of a larger file is not read.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// The INI layout QSettings writes: [section] lines and key=value lines, every
// value plain text. Qt's own INI reader decodes values that begin with '@' as
// binary variants with sizes taken from the file, so a damaged or hostile file
// could make it reserve gigabytes; here such a value is only text, which is no
// number and is ignored like any other.
SettingsStore::Values ParseIni(QByteArrayView bytes) {
  SettingsStore::Values values;
  // Decoded once: a newline byte never stands inside a UTF-8 sequence, so the
  // lines are the same as if each were decoded alone.
  const QString text = QString::fromUtf8(bytes);
  QStringView rest(text);
  QString section;
  while (!rest.isEmpty()) {
    const qsizetype end = rest.indexOf(u'\n');
    const QStringView line = (end < 0 ? rest : rest.first(end)).trimmed();
    rest = end < 0 ? QStringView() : rest.sliced(end + 1);
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      section = line.sliced(1, line.size() - 2).trimmed().toString();
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0) continue;
    const QStringView key = line.first(equals).trimmed();
    QString path;
    if (!section.isEmpty() && section != u"General") {
      path.reserve(section.size() + 1 + key.size());
      path += section;
      path += u'/';
    }
    path += key;
    values.insert(path, line.sliced(equals + 1).trimmed().toString());
  }
  return values;
}

QByteArray FormatIni(const SettingsStore::Values& values) {
  QString current;
  bool first = true;
  QByteArray out;
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    const qsizetype slash = it.key().lastIndexOf(u'/');
    const QString section = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
    if (first || section != current) {
      if (!first) out += '\n';
      out += '[' + section.toUtf8() + "]\n";
      current = section;
      first = false;
    }
    out += it.key().mid(slash + 1).toUtf8() + '=' + it.value().toUtf8() + '\n';
  }
  return out;
}

QString InSection(const QString& name) { return QString::fromLatin1(SettingsStore::kSection) + u'/' + name; }

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(QFile::encodeName(FilePath()).toStdString()) {}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { readable_ = Read(values_); }

SettingsStore SettingsStore::FromBytes(std::span<const std::byte> file) {
  const std::span<const std::byte> read = file.first(std::min(file.size(), kMaxFileBytes));
  return {{}, ParseIni(QByteArrayView(read.data(), static_cast<qsizetype>(read.size())))};
}

SettingsStore::~SettingsStore() {
  if (!changed_.isEmpty()) static_cast<void>(Sync());
}

QString SettingsStore::FilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/VordexMFC/VordexMFC.ini");
}

bool SettingsStore::Read(Values& values) const {
  // Not cleared first: the store is opened on every look at the settings, and only what arrived is read.
  const auto buffer = std::make_unique_for_overwrite<std::byte[]>(kMaxFileBytes);
  const std::span<std::byte> bytes(buffer.get(), kMaxFileBytes);
  const FileOutcome read = ReadFileInto(path_, bytes);
  if (!read.Done()) {
    ReportFileOutcome(path_, read);
    return read.kind == FileOutcome::Kind::Missing;
  }
  values = ParseIni(QByteArrayView(bytes.data(), static_cast<qsizetype>(read.bytes)));
  return true;
}

bool SettingsStore::KeyExists() const {
  const QString prefix = InSection(QString());
  const auto first = values_.lowerBound(prefix);
  return first != values_.cend() && first.key().startsWith(prefix);
}

std::optional<int32_t> SettingsStore::Value(const QString& name) const {
  const QString text = values_.value(InSection(name));
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok, 10);
  if (!ok || number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

void SettingsStore::SetValue(const QString& name, int32_t value) {
  const QString text = QString::number(value);
  values_.insert(InSection(name), text);
  changed_.insert(InSection(name), text);
}

// Like QSettings: what another program wrote since is read again and kept, and
// this store's changes go on top; a file that is there but cannot be read is
// left alone rather than replaced by this store's few values.
bool SettingsStore::Sync() {
  if (changed_.isEmpty()) return readable_;
  if (path_.empty()) return false;
  Values merged;
  if (!Read(merged)) return false;
  for (auto it = changed_.cbegin(); it != changed_.cend(); ++it) merged.insert(it.key(), it.value());
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  const QByteArray bytes = FormatIni(merged);
  const FileOutcome written = WriteFileAtomically(path_, std::as_bytes(std::span(bytes.data(), bytes.size())), true);
  ReportFileOutcome(path_, written);
  if (!written.Done()) return false;
  values_ = merged;
  changed_.clear();
  return true;
}
