#pragma once

#include "IHostServices.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// A screen's keyed message table: lines "key|text". In a text, the two characters "\r" and "\n"
// stand for a carriage return and a line feed and "\\" for one backslash, so that a table can be
// kept one line per row.
class MENUCFG_HOST_EXPORT TMessages final : public QObject
{
    Q_OBJECT

public:
    explicit TMessages(QObject *parent = nullptr);
    TMessages(const QStringList &lines, QObject *parent = nullptr);

    // Replaces the table. A line without "|" or with an empty key holds no row; of two rows with
    // the same key the first one counts.
    void setLines(const QStringList &lines);
    QStringList lines() const { return m_lines; }

    // The text stored for the key in the user's language (letter case of the key ignored); empty
    // for an unknown key.
    QString Msg(const QString &key) const;
    bool contains(const QString &key) const;

    // Shows the text of the key with one button per button key, each captioned with that key's
    // text (the key itself when the table has no text for it; a single "OK" when the list is
    // empty). Returns 10 for the first button, 11 for the second and so on; 0 when the dialog
    // was closed without a choice. The last argument is the help context of the original calls;
    // it is accepted and has no effect.
    int ShowMsgAlert(const QString &key, TMsgDlgType type, const QStringList &buttonKeys, int helpContext = 0,
                     QWidget *parent = nullptr) const;

    static constexpr int PrimeiroBotao = 10;

private:
    QStringList m_lines;
    QHash<QString, QString> m_texts; // upper-cased key -> text as the line holds it
};
