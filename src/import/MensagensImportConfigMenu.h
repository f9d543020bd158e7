#pragma once

#include <QStringList>

// The rows of the import dialog's message table, in their order: "key|text", with "\r\n" written
// as the four characters that the table decodes into a line break.
const QStringList &MensagensImportConfigMenu();
