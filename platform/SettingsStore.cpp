#include "platform/SettingsStore.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <span>
#include <system_error>
#include <utility>

#include <QByteArrayView>
#include <QFile>
#include <QStandardPaths>

#include "platform/AtomicFile.h"
#include "platform/FileReport.h"

namespace {

// One line of a file: its text and its line end ("\n", "\r\n", or nothing on a
// last line without one). The lines and their ends, in order, are the file.
struct Line {
  QByteArrayView text;
  QByteArrayView end;
};

template <typename Visit>
void ForEachLine(QByteArrayView bytes, Visit visit) {
  while (!bytes.isEmpty()) {
    const qsizetype newline = bytes.indexOf('\n');
    const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
    qsizetype textEnd = newline < 0 ? bytes.size() : newline;
    if (newline > 0 && bytes[newline - 1] == '\r') --textEnd;
    visit(Line{bytes.first(textEnd), bytes.sliced(textEnd, next - textEnd)});
    bytes = bytes.sliced(next);
  }
}

// A line of the INI layout QSettings writes: [section] lines and key=value
// lines, every value plain text; a line that begins with ';' or '#' is a
// comment. Qt's own INI reader decodes values that begin with '@' as binary
// variants with sizes taken from the file, so a damaged or hostile file could
// make it reserve gigabytes; here such a value is only text, which is no
// number and is ignored like any other.
struct Entry {
  enum class Kind { Other, Section, Value };
  Kind kind = Kind::Other;
  QByteArrayView name;  // the section's or the key's
  QByteArrayView value;
};

Entry EntryOf(QByteArrayView text) {
  const QByteArrayView line = text.trimmed();
  if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) return {};
  if (line.startsWith('[') && line.endsWith(']')) {
    return {Entry::Kind::Section, line.sliced(1, line.size() - 2).trimmed(), {}};
  }
  const qsizetype equals = line.indexOf('=');
  if (equals <= 0) return {};
  return {Entry::Kind::Value, line.first(equals).trimmed(), line.sliced(equals + 1).trimmed()};
}

bool IsOurSection(const Entry& entry) {
  return entry.kind == Entry::Kind::Section && entry.name == QByteArrayView(SettingsStore::kSection);
}

SettingsStore::Values ValuesOf(QByteArrayView file) {
  SettingsStore::Values values;
  bool inSection = false;
  ForEachLine(file, [&](const Line& line) {
    const Entry entry = EntryOf(line.text);
    if (entry.kind == Entry::Kind::Section) inSection = IsOurSection(entry);
    if (inSection && entry.kind == Entry::Kind::Value)
      values.insert(entry.name.toByteArray(), entry.value.toByteArray());
  });
  return values;
}

// The file with every line of a changed key in the section given its new value,
// and the keys it lacks added after the section's last line of its own (a key
// that stands twice is changed twice, so it reads the same whichever line is
// taken). Without the section, the section is added at the end. Every other
// byte stays as it was.
QByteArray Rewrite(QByteArrayView file, const SettingsStore::Values& changed) {
  QByteArray out;
  out.reserve(file.size() + 128);
  SettingsStore::Values missing = changed;
  bool inSection = false;
  qsizetype insertAt = -1;  // after the header or the last value line of the section
  QByteArrayView insertEnd;
  QByteArrayView firstEnd;
  ForEachLine(file, [&](const Line& line) {
    if (firstEnd.isEmpty()) firstEnd = line.end;
    const Entry entry = EntryOf(line.text);
    if (entry.kind == Entry::Kind::Section) inSection = IsOurSection(entry);
    const QByteArray name = inSection && entry.kind == Entry::Kind::Value ? entry.name.toByteArray() : QByteArray();
    if (changed.contains(name)) {
      out += name + '=' + changed.value(name);
      missing.remove(name);
    } else {
      out += line.text;
    }
    out += line.end;
    if (inSection && entry.kind != Entry::Kind::Other) {
      insertAt = out.size();
      insertEnd = line.end;
    }
  });
  if (missing.isEmpty()) return out;
  const QByteArrayView end = !insertEnd.isEmpty() ? insertEnd : !firstEnd.isEmpty() ? firstEnd : "\n";
  QByteArray added;
  if (insertAt < 0) {
    if (!out.isEmpty()) {
      if (!out.endsWith('\n')) added += end;
      added += end;  // a blank line between sections, as Qt writes them
    }
    added += '[' + QByteArray(SettingsStore::kSection) + ']';
    added += end;
    insertAt = out.size();
  } else if (insertAt > 0 && out[insertAt - 1] != '\n') {
    added += end;  // the section's last line ended the file without a line end
  }
  for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
    added += it.key() + '=' + it.value();
    added += end;
  }
  out.insert(insertAt, added);
  return out;
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(QFile::encodeName(FilePath()).toStdString()) {}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
  const std::optional<QByteArray> file = ReadWhole(path_);
  readable_ = file.has_value();
  if (file) values_ = ValuesOf(*file);
}

SettingsStore SettingsStore::FromBytes(std::span<const std::byte> file) {
  if (file.size() > kMaxFileBytes) return {{}, {}};
  return {{}, ValuesOf(QByteArrayView(file.data(), static_cast<qsizetype>(file.size())))};
}

SettingsStore::~SettingsStore() {
  if (!changed_.isEmpty()) static_cast<void>(Sync());
}

QString SettingsStore::FilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/VordexMFC/VordexMFC.ini");
}

std::optional<QByteArray> SettingsStore::ReadWhole(const std::string& path) {
  // One byte more than a file may hold tells a file that is too large.
  QByteArray bytes(static_cast<qsizetype>(kMaxFileBytes + 1), Qt::Uninitialized);
  FileOutcome read = ReadFileInto(path, std::as_writable_bytes(std::span(bytes.data(), bytes.size())));
  if (read.Done() && read.bytes > kMaxFileBytes) read = {FileOutcome::Kind::CannotRead, EFBIG, 0};
  if (!read.Done()) {
    ReportFileOutcome(path, read);
    if (read.kind == FileOutcome::Kind::Missing) return QByteArray();
    return std::nullopt;
  }
  bytes.truncate(static_cast<qsizetype>(read.bytes));
  bytes.squeeze();
  return bytes;
}

bool SettingsStore::KeyExists() const { return !values_.isEmpty(); }

std::optional<int32_t> SettingsStore::Value(const QString& name) const {
  const QString text = QString::fromUtf8(values_.value(name.toUtf8())).trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok, 10);
  if (!ok || number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

std::optional<int32_t> SettingsStore::Value(std::string_view name) const {
  return Value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void SettingsStore::SetValue(std::string_view name, int32_t value) {
  SetValue(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), value);
}

void SettingsStore::SetValue(const QString& name, int32_t value) {
  const QByteArray text = QByteArray::number(value);
  values_.insert(name.toUtf8(), text);
  changed_.insert(name.toUtf8(), text);
}

// Like QSettings: what another program wrote since is read again and kept, and
// this store's changes go on top; a file that is there but cannot be read is
// left alone rather than replaced by this store's few values.
bool SettingsStore::Sync() {
  if (changed_.isEmpty()) return readable_;
  if (path_.empty()) return false;
  const std::optional<QByteArray> current = ReadWhole(path_);
  if (!current) return false;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
  const QByteArray bytes = Rewrite(*current, changed_);
  const FileOutcome written = WriteFileAtomically(path_, std::as_bytes(std::span(bytes.data(), bytes.size())), true);
  ReportFileOutcome(path_, written);
  if (!written.Done()) return false;
  values_ = ValuesOf(bytes);
  changed_.clear();
  return true;
}
