#pragma once

#include <QIcon>

// The pictures of the editor's buttons, drawn here so that the screen looks the same whatever
// icon theme the desktop has.
namespace TIcones {

QIcon Incluir();
QIcon Alterar();
QIcon Excluir();
QIcon ResetPadrao();
QIcon Importar();
QIcon Salvar();
QIcon LimpaMenu();
QIcon ConfigMenuPLS();
QIcon EsconderPadrao();
QIcon PesqImage();
QIcon DelImage();

} // namespace TIcones
