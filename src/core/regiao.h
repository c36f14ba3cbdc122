#pragma once

#include <QLocale>

// The product's regional settings (Brazilian Portuguese: dates dd/MM/yyyy, decimal comma, "."
// grouping), whatever the machine's locale: the server's texts follow them.
QLocale regiaoDoProduto();

// Makes them the program's default, which the tables' conversions and display formats use, and puts
// Qt's own texts (the standard buttons) in its language once there is an application object.
void usarRegiaoDoProduto();
