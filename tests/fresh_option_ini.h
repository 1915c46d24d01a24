#pragma once

#include "core/option_ini.h"

#include <QTemporaryDir>

// Points "Option.ini" at a file of its own, not there yet, for as long as it lives.
struct FreshOptionIni {
    FreshOptionIni() { OptionIni::setPath(dir.filePath("Option.ini")); }

    QTemporaryDir dir;
};
