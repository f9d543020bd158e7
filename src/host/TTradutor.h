#pragma once

#include "MenucfgHostExport.h"

#include <QString>
#include <memory>

class QTranslator;
class QWidget;

// The user's language and the translation of screens into it. Screen texts are written in
// Portuguese; the other languages come from one translation file each, named after the
// language's code ("ESP", "ING"), with the texts under the context TradContexto.
class MENUCFG_HOST_EXPORT TTradutor final
{
public:
    static constexpr const char *TradContexto = "menucfg";
    static constexpr const char *Portugues = "POR";
    static constexpr const char *Espanhol = "ESP";
    static constexpr const char *Ingles = "ING";

    TTradutor();
    ~TTradutor();
    TTradutor(const TTradutor &) = delete;
    TTradutor &operator=(const TTradutor &) = delete;

    // "POR", "ESP" or "ING", in any letter case. Any other code, or a translation file that
    // cannot be read, is refused with false and the language stays as it was.
    bool setIdioma(const QString &idioma);
    QString idioma() const { return m_idioma; }

    // The translation file in use; empty for Portuguese.
    QString arquivo() const;

    // Puts every text of the form and of its widgets and actions into the language in use.
    // Each text's Portuguese source is kept, so a form can be translated again into another
    // language; a text that the program changed since is taken as the new source.
    void traduz(QWidget *form);

    // Where the translation files are found; by default the files built into this library.
    static QString pastaTraducoes();

private:
    void instala();
    void desinstala();
    void trocaTraducaoDoToolkit();

    QString m_idioma;
    std::unique_ptr<QTranslator> m_translator;
    bool m_instalado = false;
};
