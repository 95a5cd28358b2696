<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Exception</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; не является допустимым целым числом</translation>
    </message>
    <message>
        <source>&apos;%1…&apos; is not a valid integer value (cut to the first %2 of %3 characters)</source>
        <translation>&apos;%1…&apos; не является допустимым целым числом (показаны первые %2 из %3 символов)</translation>
    </message>
    <message>
        <source>Floating point division by zero</source>
        <translation>Деление на ноль в вычислении с плавающей точкой</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Недопустимая операция с плавающей точкой</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Не удаётся записать в %1</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Не удаётся создать файл %1</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Ошибка записи в поток</translation>
    </message>
    <message>
        <source>Not enough memory for a %1x%2 picture</source>
        <translation>Недостаточно памяти для картинки %1x%2</translation>
    </message>
    <message>
        <source>Unable to write to %1: the value of &quot;%2&quot; holds a line break</source>
        <translation>Не удаётся записать в %1: значение &quot;%2&quot; содержит перевод строки</translation>
    </message>
    <message>
        <source>Cannot encode the picture as PNG: %1</source>
        <translation>Не удаётся записать картинку в формате PNG: %1</translation>
    </message>
</context>
<context>
    <name>SaveDialog</name>
    <message>
        <source>%1 does not exist.
Do you want to create it?</source>
        <translation>%1 не существует.
Создать этот файл?</translation>
    </message>
</context>
</TS>
