// SPDX-License-Identifier: MIT
#include "console/port_names_store.h"

#include "catalogue/matrix_option.h"
#include "console/routing_model.h"

#include <QFile>

// Remembers the file path and port counts from open(), then reads the file into the model. Every
// change goes through save(), which writes the file and then puts the names in the model whatever
// the write gave. rename() starts from the model's names, not the file's. importFrom() parses a
// file against the open switcher's counts before saving it. Until open() has set a path, reload()
// returns an empty text and save() refuses.
QString PortNamesStore::open(const MatrixOption &option, const QString &optionIniPath)
{
    filePath = PortNamesFile::pathFor(option, optionIniPath);
    inputs = option.inputCount;
    outputs = option.outputCount;
    return reload();
}

QString PortNamesStore::reload()
{
    if (!isOpen())
        return {};
    file = PortNamesFile::load(filePath, inputs, outputs);
    model.setPortNames(file.names());
    return PortNamesFile::describe(filePath, file.problems());
}

FileWriteResult PortNamesStore::save(const PortNames &names)
{
    if (!isOpen())
        return {false, QStringLiteral("no switcher is configured")};
    const FileWriteResult result = file.save(filePath, names);
    // The model shows what the operator typed even when the disk refused it;
    // the refusal is told where the name was typed.
    model.setPortNames(names);
    return result;
}

FileWriteResult PortNamesStore::rename(PortKind kind, int number, const QString &name)
{
    PortNames names = model.portNames();
    // Only this port's name changes; every other name comes from the model as it stands.
    names.setName(kind, number, PortNames::tidied(name));
    return save(names);
}

bool PortNamesStore::importFrom(const QString &sourcePath, QString &problems)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        problems = QStringLiteral("%1: %2").arg(sourcePath, source.errorString());
        return false;
    }
    const PortNamesFile imported = PortNamesFile::parse(source.readAll(), inputs, outputs);
    problems = PortNamesFile::describe(sourcePath, imported.problems());
    const FileWriteResult saved = save(imported.names());
    if (!saved) {
        // A failed save replaces the import's line problems with the write's reason.
        problems = QStringLiteral("Port names not saved (%1): cannot write %2").arg(saved.reason, filePath);
        return false;
    }
    return true;
}

FileWriteResult PortNamesStore::exportTo(const QString &targetPath) const
{
    return ReplaceFileContent(targetPath, PortNamesFile::exported(model.portNames()));
}
