// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>

// Received bytes as text for the operator: UTF-8 where the bytes are valid
// UTF-8, else GB18030 (the switchers' code page 936 and its superset) where
// they are valid there, else Latin-1, so that any byte still shows as something.
// Parsing never uses this: it works on the raw bytes.
QString ReceivedText(const char *bytes, int count);

// True when every byte is plain 7-bit ASCII, which reads the same in every
// encoding the switchers use.
bool IsAsciiBytes(QByteArrayView bytes);
