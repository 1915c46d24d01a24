#pragma once

#include <QString>

// A Windows-style profile file ("[section]" headers, "key=value" lines).
// Sections and keys match without regard to case or surrounding blanks.
// Writing changes or adds exactly one line and keeps every other line, line
// ends included, as it was; a missing file or section is created. A file
// saved with a UTF-8 byte-order mark or as UTF-16 (with its mark) is read as
// text and written back in the same encoding, mark included.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString &path() const { return path_; }

    // The value, at most 1023 characters, or fallback when the key is absent.
    QString read(const QString &section, const QString &key, const QString &fallback) const;
    // False when the file cannot be written.
    bool write(const QString &section, const QString &key, const QString &value) const;

private:
    QString path_;
};
