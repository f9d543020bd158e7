// The properties panel: include and alter an item.
#include "HostServices.h"
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "THotKey.h"
#include "TMessages.h"
#include "TfrmConfigMenu.h"
#include "TipoMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

// The panel is made visible first, so that tvwConfigMenuChange, through AtualizaDesfazer, turns
// undo and redo off while an item is edited.
void TfrmConfigMenu::AbrePainel()
{
    FArrastando = false;
    panItemProp->setVisible(true);
    tvwConfigMenu->setEnabled(false);
    tbtIncluir->setEnabled(false);
    tvwConfigMenuChange();
}

void TfrmConfigMenu::FechaPainel()
{
    // The flags are cleared before tvwConfigMenuChange, so command availability is worked out with
    // no edit in progress.
    FIncluindo = false;
    FAlterando = false;
    FArrastando = false;
    panItemProp->setVisible(false);
    tvwConfigMenu->setEnabled(true);
    tbtIncluir->setEnabled(true);
    tvwConfigMenuChange();
}

void TfrmConfigMenu::MostraImagemItem(const QImage &imagem)
{
    // The image is kept at full size for the step; only the preview is scaled to 16 by 16, without
    // keeping the proportions.
    FImagemItem = imagem;
    if (imagem.isNull()) {
        imgItem->clear();
        return;
    }
    imgItem->setPixmap(QPixmap::fromImage(imagem.scaled(16, 16)));
}

// edtCodBPL and the child check box are not part of the values; the check box goes to
// TComandoInclusao separately.
TValoresItem TfrmConfigMenu::ValoresDoPainel() const
{
    TValoresItem valores;
    valores.Caption = edtDescricao->text();
    valores.Atalho = htkAtalho->HotKey();
    valores.FixarNoFim = ckbGrupo->isChecked();
    valores.Imagem = FImagemItem;
    return valores;
}

void TfrmConfigMenu::tbtIncluirClick()
{
    FIncluindo = true;
    FAlterando = false;
    AbrePainel();
    edtDescricao->clear();
    edtCodBPL->clear();
    ckbGrupo->setChecked(false);
    // A hot key of 0 leaves the item without a shortcut.
    htkAtalho->SetHotKey(0);
    // With a selection the new item can go under it as a child; without one it can only go at the
    // top level.
    if (const TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected()) {
        // The check box keeps the state it had at the last include.
        lblCreateChild->setText(selecionado->Text());
        lblCreateChild->setEnabled(true);
        ckbCreateChild->setEnabled(true);
    } else {
        lblCreateChild->clear();
        lblCreateChild->setEnabled(false);
        ckbCreateChild->setEnabled(false);
        ckbCreateChild->setChecked(false);
    }
    edtTipoMenu->setText(cbbTipoMenu->itemText(TipoMenu::CriadoPeloUsuario));
    MostraImagemItem(QImage());
    lblCodigoTela->setEnabled(false);
    edtDescricao->setFocus();
}

void TfrmConfigMenu::tbtAlterarClick()
{
    const TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    if (!selecionado || !selecionado->Data())
        return;
    const TDadosMenu &dados = *selecionado->Data();
    FIncluindo = false;
    FAlterando = true;
    AbrePainel();
    edtDescricao->setText(dados.Caption);
    edtCodBPL->setText(dados.Bpl);
    // The check box shows whether Grupo is 9, and on confirm it is read back as FixarNoFim.
    ckbGrupo->setChecked(dados.Grupo == 9);
    htkAtalho->SetHotKey(dados.Atalho);
    lblCreateChild->clear();
    lblCreateChild->setEnabled(false);
    ckbCreateChild->setEnabled(false);
    ckbCreateChild->setChecked(false);
    // An index outside the kinds gives an empty text.
    edtTipoMenu->setText(cbbTipoMenu->itemText(dados.TipoMenu));
    const TImageList &imagens = FModelo->imlImagens();
    MostraImagemItem(imagens.IsValidIndex(selecionado->ImageIndex())
                         ? imagens.GetBitmap(selecionado->ImageIndex())
                         : QImage());
    lblCodigoTela->setEnabled(true);
    edtDescricao->setFocus();
}

// Nothing reaches the tree until confirm. The edit in progress chooses the command; with neither
// include nor alter in progress, no step is made and the panel just closes.
void TfrmConfigMenu::btnConfirmaClick()
{
    if (edtDescricao->text().isEmpty()) {
        MostraMensagem(msgPadrao->Msg(QStringLiteral("DescNInf")), TMsgDlgType::Information, this);
        edtDescricao->setFocus();
        return;
    }
    TMenuNode *selecionado = FModelo->tvwConfigMenu().Selected();
    const TValoresItem valores = ValoresDoPainel();
    // When including, the selection may be null. The child check box is then disabled and
    // unchecked.
    if (FIncluindo)
        Passo(new TComandoInclusao(*FEdicao, selecionado, ckbCreateChild->isChecked(), valores));
    else if (FAlterando)
        Passo(new TComandoAlteracao(*FEdicao, selecionado, valores));
    FIncluindo = false;
    FAlterando = false;
    FechaPainel();
    tvwConfigMenu->viewport()->update();
    tvwConfigMenu->setFocus();
}

void TfrmConfigMenu::btnCancelaClick()
{
    // Cancelling only needs confirmation; the tree was never touched by the panel.
    if (ConfirmaSimNao(msgPadrao->Msg(QStringLiteral("CancDados")), this) != TResposta::Sim)
        return;
    FechaPainel();
}

void TfrmConfigMenu::sbtPesqImageClick()
{
    QString arquivo;
    // FEscolheImagem, when set, takes the place of the file dialog.
    if (FEscolheImagem) {
        arquivo = FEscolheImagem();
    } else if (opdImagem->exec() == QDialog::Accepted && !opdImagem->selectedFiles().isEmpty()) {
        arquivo = opdImagem->selectedFiles().constFirst();
    }
    if (arquivo.isEmpty())
        return;

    // Only a Windows bitmap is taken, whatever the file's name says.
    QImageReader leitor(arquivo, "bmp");
    leitor.setDecideFormatFromContent(false);
    QImage imagem = leitor.read();
    if (imagem.isNull()) {
        MostraMensagem(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2.")
                           .arg(QFileInfo(arquivo).fileName(), leitor.errorString()),
                       TMsgDlgType::Error, this);
        return;
    }
    // Of a strip of images the left square is the item's.
    MostraImagemItem(
        imagem.convertToFormat(QImage::Format_RGB32).copy(0, 0, imagem.height(), imagem.height()));
}

void TfrmConfigMenu::sbtDelImageClick()
{
    // A null image clears the preview; on confirm the item is saved without an image.
    MostraImagemItem(QImage());
}
