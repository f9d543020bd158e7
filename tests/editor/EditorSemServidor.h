#pragma once

// The editor of a group's menu shown and active, without a server: the menus a test needs are
// loaded straight into its model, and a system stands chosen as after a load.

#include "TConfigMenuModel.h"
#include "THostServices.h"
#include "TScriptedHostServices.h"
#include "TfrmConfigMenu.h"

#include <QComboBox>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

class EditorSemServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_escopo = std::make_unique<THostServices::Scope>(m_servicos);
        m_servicos.setEndereco(QStringLiteral("127.0.0.1"), 1);
        form = TfrmConfigMenu::Cria(u'G', QStringLiteral("000000000001"), QStringLiteral("Teste"));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // FIN chosen and held, the focus in the configured tree.
    void escolheSistema()
    {
        form->cbbSistema->addItem(QStringLiteral("FIN - Financeiro"), 0);
        form->cbbSistema->setCurrentIndex(0);
        form->cbbSistema->setFocus();
        form->panFiltroEnter();
        form->tvwConfigMenu->setFocus();
        QCoreApplication::processEvents();
    }

    TMenuTree &config() { return form->Modelo().tvwConfigMenu(); }

    TScriptedHostServices m_servicos;
    std::unique_ptr<THostServices::Scope> m_escopo;
    std::unique_ptr<TfrmConfigMenu> form;
};
