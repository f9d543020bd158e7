#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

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

// The state images of the configured tree (imlStatImagens), 16 by 16: index 1 marks a disabled
// item; index 0 is kept empty, as state image lists keep it.
QList<QPixmap> ImagensEstado();

} // namespace TIcones
