// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolkit's own texts (file dialogs, context menus, standard buttons) in
// Russian, as the window is, whatever the user's locale.

#include <QCoreApplication>

namespace vexilo::ui {

// Loads the toolkit's Russian catalogue (qtbase_ru from its translations
// folder) into the application and makes Russian the default locale. Call
// once, after the application object exists and before any window. False
// when the catalogue cannot be loaded: the toolkit then speaks English.
bool InstallRussianTranslations(QCoreApplication &application);

}  // namespace vexilo::ui
