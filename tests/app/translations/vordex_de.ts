<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="ru">
<context>
    <name>CSettingsDlg</name>
    <message>
        <source>Настройка игры</source>
        <translation>Spieleinstellungen</translation>
    </message>
    <message>
        <source>Принимаю</source>
        <translation type="unfinished">Annehmen</translation>
    </message>
</context>
</TS>
