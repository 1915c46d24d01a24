// SPDX-License-Identifier: MIT
#include "settings/port_names.h"

#include <QList>

namespace {

int lengthOf(const QString &name)
{
    // Counts code points, not UTF-16 units, so a character stored as a surrogate pair counts once
    // against MaxLength.
    return int(name.toUcs4().size());
}

} // namespace

QString PortNames::label(PortKind kind, int number) const
{
    const QString text = name(kind, number);
    // Port 3 without a name gives "3"; with the name "Cam 3" it gives "3 Cam 3".
    return text.isEmpty() ? QString::number(number) : QString::number(number) + QLatin1Char(' ') + text;
}

void PortNames::setName(PortKind kind, int number, const QString &name)
{
    QMap<int, QString> &names = kind == PortKind::Input ? inputs : outputs;
    // Removing rather than storing an empty string keeps the maps holding named ports only, which
    // named() and isEmpty() depend on.
    if (name.isEmpty())
        names.remove(number);
    else
        names.insert(number, name);
}

QString PortNames::problemOf(const QString &name)
{
    // Length is checked first, so a name that is both too long and holds a control character
    // reports its length.
    if (lengthOf(name) > MaxLength)
        return QStringLiteral("the name is longer than %1 characters").arg(MaxLength);
    for (const char32_t c : name.toUcs4())
        if (QChar::category(c) == QChar::Other_Control)
            return QStringLiteral("the name holds a control character");
    return {};
}

QString PortNames::tidied(const QString &name)
{
    // Control characters become spaces. The final trimmed() drops any spaces left at either end,
    // including a space that the cut to MaxLength leaves at the end.
    QList<uint> characters = name.trimmed().toUcs4();
    for (uint &c : characters)
        if (QChar::category(char32_t(c)) == QChar::Other_Control)
            c = ' ';
    characters.resize(std::min<qsizetype>(characters.size(), MaxLength));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size()).trimmed();
}
