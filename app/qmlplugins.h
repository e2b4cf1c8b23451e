#pragma once
// Every QML module of the app, linked statically: the app and each program that draws its screens
// (the view tests, the picker benchmark) import them here. Include it once per program, in the file
// that holds main() (or QTEST_MAIN), and link brellow_qmlplugins.
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Brellow_AppPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_App_StartScreenPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_App_SettingsMenuPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_App_NoticesPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_BrandingPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_Quoting_BookletPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_Quoting_FlatPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_Quoting_EmailPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_HistoryPlugin)
