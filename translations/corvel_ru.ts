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
    <message>
        <source>Unable to write to %1: the settings file is locked by another program (its lock is on the folder %2)</source>
        <translation>Не удаётся записать в %1: файл настроек заблокирован другой программой (её блокировка — в папке %2)</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Недостаточно памяти</translation>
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
<context>
    <name>WallpaperTexts</name>
    <message>
        <source>there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)</source>
        <translation>нет сеансовой шины D-Bus (не задана переменная DBUS_SESSION_BUS_ADDRESS)</translation>
    </message>
    <message>
        <source>the session bus cannot be reached (%1)</source>
        <translation>сеансовая шина D-Bus недоступна (%1)</translation>
    </message>
    <message>
        <source>the settings schema %1 is not installed</source>
        <translation>схема настроек %1 не установлена</translation>
    </message>
    <message>
        <source>nothing stores the desktop&apos;s settings here (GSettings has only its %1; dconf is missing)</source>
        <translation>настройки рабочего стола здесь некому хранить (у GSettings есть только %1; нет dconf)</translation>
    </message>
    <message>
        <source>the settings of %1 cannot be changed (they are locked)</source>
        <translation>настройки %1 нельзя изменить (они заблокированы)</translation>
    </message>
    <message>
        <source>%1 %2 did not keep the new picture (the settings service, dconf, did not store it)</source>
        <translation>%1 %2 не сохранил новый рисунок (служба настроек dconf его не записала)</translation>
    </message>
    <message>
        <source>Plasma&apos;s shell did not take the wallpaper script: %1</source>
        <translation>оболочка Plasma не приняла сценарий смены обоев: %1</translation>
    </message>
    <message>
        <source>(XDG_CURRENT_DESKTOP is not set)</source>
        <translation>(переменная XDG_CURRENT_DESKTOP не задана)</translation>
    </message>
    <message>
        <source>sway&apos;s IPC socket %1 cannot be reached: %2</source>
        <translation>сокет IPC sway %1 недоступен: %2</translation>
    </message>
    <message>
        <source>sway lists no active output</source>
        <translation>sway не сообщает ни одного включённого экрана</translation>
    </message>
    <message>
        <source>sway did not set the background: %1</source>
        <translation>sway не установил фон: %1</translation>
    </message>
    <message>
        <source>sway gave no answer to its output command</source>
        <translation>sway не ответил на команду output</translation>
    </message>
    <message>
        <source>the picture could not be saved: %1</source>
        <translation>рисунок не удалось сохранить: %1</translation>
    </message>
    <message>
        <source>no desktop portal on the session bus offers %1</source>
        <translation>ни один портал рабочего стола на сеансовой шине не предлагает %1</translation>
    </message>
    <message>
        <source>the session bus cannot pass the picture&apos;s file to the desktop portal</source>
        <translation>сеансовая шина не может передать файл рисунка порталу рабочего стола</translation>
    </message>
    <message>
        <source>the desktop portal&apos;s answer cannot be listened for (%1)</source>
        <translation>ответ портала рабочего стола нельзя дождаться (%1)</translation>
    </message>
    <message>
        <source>%1 cannot be opened for the desktop portal</source>
        <translation>файл %1 не удалось открыть для портала рабочего стола</translation>
    </message>
    <message>
        <source>the desktop portal refused the picture: %1</source>
        <translation>портал рабочего стола отказался принять рисунок: %1</translation>
    </message>
    <message>
        <source>the desktop portal went away before it answered</source>
        <translation>портал рабочего стола завершился, не ответив</translation>
    </message>
    <message>
        <source>the desktop portal answered that it could not set the picture (response %1)</source>
        <translation>портал рабочего стола ответил, что не смог установить рисунок (ответ %1)</translation>
    </message>
    <message>
        <source>X error %1</source>
        <translation>ошибка X %1</translation>
    </message>
    <message>
        <source>an extension it needs is missing</source>
        <translation>нет нужного расширения</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>недостаточно памяти</translation>
    </message>
    <message>
        <source>a request was too long</source>
        <translation>запрос слишком длинный</translation>
    </message>
    <message>
        <source>the display name cannot be read</source>
        <translation>имя дисплея не удалось разобрать</translation>
    </message>
    <message>
        <source>the display has no such screen</source>
        <translation>у дисплея нет такого экрана</translation>
    </message>
    <message>
        <source>it cannot be reached, or it refused the connection</source>
        <translation>он недоступен или отказал в соединении</translation>
    </message>
    <message>
        <source>the X server refused %1 (%2)</source>
        <translation>X-сервер отказал: %1 (%2)</translation>
    </message>
    <message>
        <source>the X server gave no atom for %1</source>
        <translation>X-сервер не выдал атом для %1</translation>
    </message>
    <message>
        <source>the session runs on Wayland</source>
        <translation>сеанс работает в Wayland</translation>
    </message>
    <message>
        <source>there is no X display (DISPLAY is not set)</source>
        <translation>нет дисплея X (переменная DISPLAY не задана)</translation>
    </message>
    <message>
        <source>the X display %1 cannot be opened: %2</source>
        <translation>дисплей X %1 не удалось открыть: %2</translation>
    </message>
    <message>
        <source>the X display %1 has a root window of %2-bit colour, which is not true colour at 8, 16, 24 or 32 bits a pixel</source>
        <translation>у дисплея X %1 корневое окно с %2-битным цветом, а не полноцветное с 8, 16, 24 или 32 битами на точку</translation>
    </message>
    <message>
        <source>a %1x%2 picture for the root window</source>
        <translation>рисунок %1x%2 для корневого окна</translation>
    </message>
    <message>
        <source>the picture&apos;s rows</source>
        <translation>строки рисунка</translation>
    </message>
    <message>
        <source>the root window&apos;s pixmap properties</source>
        <translation>свойства рисунка корневого окна</translation>
    </message>
    <message>
        <source>the root window&apos;s background</source>
        <translation>фон корневого окна</translation>
    </message>
    <message>
        <source>the connection to the X display %1 was lost</source>
        <translation>соединение с дисплеем X %1 потеряно</translation>
    </message>
    <message>
        <source>xfconf did not do %1: %2</source>
        <translation>xfconf не выполнил %1: %2</translation>
    </message>
    <message>
        <source>xfconf did not keep %1 as %2</source>
        <translation>xfconf не сохранил %1 в %2</translation>
    </message>
    <message>
        <source>xfconf lists no background of xfdesktop (no last-image under /backdrop in %1)</source>
        <translation>xfconf не знает ни одного фона xfdesktop (нет last-image в /backdrop канала %1)</translation>
    </message>
    <message>
        <source>Plasma&apos;s shell has no desktop to show the picture on</source>
        <translation>у оболочки Plasma нет рабочего стола, на котором показать рисунок</translation>
    </message>
    <message>
        <source>Plasma&apos;s shell did not keep the picture as a desktop&apos;s image (it has %1)</source>
        <translation>оболочка Plasma не сохранила рисунок как изображение рабочего стола (у неё %1)</translation>
    </message>
    <message>
        <source>%1; the earlier background could not be put back: %2</source>
        <translation>%1; прежний фон вернуть не удалось: %2</translation>
    </message>
    <message>
        <source>the desktop refused, and it keeps refusing every program until allowed again: %1</source>
        <translation>рабочий стол отказал и будет отказывать всем программам, пока ему снова не разрешат: %1</translation>
    </message>
    <message>
        <source>the desktop %1 offers no way that Corvel knows (tried: %2)</source>
        <translation>рабочий стол %1 не предлагает ни одного известного Corvel способа (испробовано: %2)</translation>
    </message>
    <message>
        <source>the window %1 covers the screen as the desktop, so a root window background would not show</source>
        <translation>окно %1 закрывает экран как рабочий стол, и фон корневого окна не был бы виден</translation>
    </message>
    <message>
        <source>no X display, sway or Wayland compositor tells the screen&apos;s size here; give it with --size WxH</source>
        <translation>ни дисплей X, ни sway, ни композитор Wayland не сообщают здесь размер экрана; задайте его в --size ШxВ</translation>
    </message>
    <message>
        <source>Plasma&apos;s shell</source>
        <translation>оболочка Plasma</translation>
    </message>
    <message>
        <source>%1 is not on the session bus</source>
        <translation>%1 нет на сеансовой шине</translation>
    </message>
    <message>
        <source>Plasma&apos;s shell answered its script with what Corvel cannot read: %1</source>
        <translation>оболочка Plasma ответила на сценарий тем, что Corvel не может разобрать: %1</translation>
    </message>
    <message>
        <source>its desktop portal</source>
        <translation>его портал рабочего стола</translation>
    </message>
    <message>
        <source>its desktop portal and bus</source>
        <translation>его портал рабочего стола и шина D-Bus</translation>
    </message>
    <message>
        <source>no backend made for it offers the wallpaper interface</source>
        <translation>ни одна его реализация для этого рабочего стола не предлагает смену обоев</translation>
    </message>
    <message>
        <source>the desktop portal answered that it set the picture, but the desktop&apos;s settings do not name it</source>
        <translation>портал рабочего стола ответил, что установил рисунок, но настройки рабочего стола его не называют</translation>
    </message>
    <message>
        <source>GNOME&apos;s settings</source>
        <translation>настройки GNOME</translation>
    </message>
    <message>
        <source>Cinnamon&apos;s settings</source>
        <translation>настройки Cinnamon</translation>
    </message>
    <message>
        <source>MATE&apos;s settings</source>
        <translation>настройки MATE</translation>
    </message>
    <message>
        <source>none of %1 is on the session bus</source>
        <translation>ни одного из %1 нет на сеансовой шине</translation>
    </message>
    <message>
        <source>sway&apos;s IPC</source>
        <translation>IPC sway</translation>
    </message>
    <message>
        <source>SWAYSOCK names no running sway</source>
        <translation>SWAYSOCK не указывает на запущенный sway</translation>
    </message>
    <message>
        <source>Xfce&apos;s xfdesktop</source>
        <translation>xfdesktop Xfce</translation>
    </message>
    <message>
        <source>its folder %1 is locked by another program</source>
        <translation>его папка %1 заблокирована другой программой</translation>
    </message>
    <message>
        <source>its folder %1 cannot be locked</source>
        <translation>его папку %1 не удаётся заблокировать</translation>
    </message>
    <message>
        <source>the root window&apos;s events</source>
        <translation>события корневого окна</translation>
    </message>
    <message>
        <source>the session bus at %1</source>
        <translation>сеансовая шина D-Bus по адресу %1</translation>
    </message>
    <message>
        <source>dconf, the settings service,</source>
        <translation>dconf (служба настроек)</translation>
    </message>
    <message>
        <source>the request was abandoned</source>
        <translation>запрос оставлен</translation>
    </message>
    <message>
        <source>%1 gave no answer within %2 seconds</source>
        <translation>%1: нет ответа за %2 с</translation>
    </message>
    <message>
        <source>sway&apos;s IPC socket %1</source>
        <translation>сокет IPC sway %1</translation>
    </message>
    <message>
        <source>%1 answered with something that is not sway&apos;s IPC</source>
        <translation>%1: ответ не по протоколу IPC sway</translation>
    </message>
    <message>
        <source>%1 announced an answer of %2 bytes; more than %3 is not read</source>
        <translation>%1: объявлен ответ в %2 байт; больше %3 байт не читается</translation>
    </message>
    <message>
        <source>%1 gave no whole answer: %2</source>
        <translation>%1: ответ пришёл не целиком: %2</translation>
    </message>
    <message>
        <source>(no reason given)</source>
        <translation>(причина не указана)</translation>
    </message>
    <message>
        <source>%1 cannot be reached (%2)</source>
        <translation>%1: недоступна (%2)</translation>
    </message>
    <message>
        <source>the desktop gave no answer within %1 seconds; its dialog, if still open, no longer counts: an answer given there now changes nothing</source>
        <translation>рабочий стол не ответил за %1 с; его окно с вопросом, если оно ещё открыто, больше ничего не решает: ответ в нём теперь ничего не изменит</translation>
    </message>
    <message>
        <source>the X root window</source>
        <translation>корневое окно X</translation>
    </message>
    <message>
        <source>neither its window is on the X server nor org.xfce.xfdesktop on the session bus</source>
        <translation>ни его окна нет на X-сервере, ни org.xfce.xfdesktop на сеансовой шине</translation>
    </message>
</context>
</TS>
