<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>DisplayCheck</name>
    <message>
        <source>neither the X display %1 (DISPLAY) nor the Wayland display %2 (WAYLAND_DISPLAY) answers; start Corvel from a running desktop session, or set DISPLAY to a display that runs</source>
        <translation>не отвечает ни дисплей X %1 (DISPLAY), ни дисплей Wayland %2 (WAYLAND_DISPLAY); запустите Corvel из работающего сеанса рабочего стола или укажите в DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>cannot open the X display %1 (DISPLAY): no X server answers there; start Corvel from a running desktop session, or set DISPLAY to a display that runs</source>
        <translation>не удаётся открыть дисплей X %1 (DISPLAY): там не отвечает ни один X-сервер; запустите Corvel из работающего сеанса рабочего стола или укажите в DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>cannot open the Wayland display %1 (WAYLAND_DISPLAY): no compositor answers there; start Corvel from a running desktop session, or set WAYLAND_DISPLAY to a display that runs</source>
        <translation>не удаётся открыть дисплей Wayland %1 (WAYLAND_DISPLAY): там не отвечает ни один композитор; запустите Corvel из работающего сеанса рабочего стола или укажите в WAYLAND_DISPLAY работающий дисплей</translation>
    </message>
    <message>
        <source>there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set); start Corvel from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to the display to use</source>
        <translation>нет дисплея, на котором можно показать окно (DISPLAY и WAYLAND_DISPLAY не заданы); запустите Corvel из сеанса рабочего стола или укажите нужный дисплей в DISPLAY или WAYLAND_DISPLAY</translation>
    </message>
</context>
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
    <name>RenderArguments</name>
    <message>
        <source>%1: &apos;%2&apos; is not a size; write it as WIDTHxHEIGHT, for example 1920x1080</source>
        <translation>%1: «%2» — не размер; запишите его как ШИРИНАxВЫСОТА, например 1920x1080</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; has a side of zero or less; both sides must be at least 1</source>
        <translation>%1: у «%2» есть сторона не больше нуля; обе стороны должны быть не меньше 1</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is too large; a side may be at most %3 pixels</source>
        <translation>%1: «%2» слишком велик; сторона может быть не больше %3 пикселей</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a fill kind; give 0 to 5 or vertical, horizontal, top-left, top-right, bottom-left, bottom-right</source>
        <translation>%1: «%2» — не вид заливки; укажите от 0 до 5 или vertical, horizontal, top-left, top-right, bottom-left, bottom-right</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a colour; give #RRGGBB, #RGB or a CSS name such as navy, or the program&apos;s own clNavy or a number in its byte order $00BBGGRR, such as $00800000 or 0x800000</source>
        <translation>%1: «%2» — не цвет; укажите #RRGGBB, #RGB или имя цвета CSS, например navy, либо собственное имя программы, например clNavy, или число в её порядке байтов $00BBGGRR, например $00800000 или 0x800000</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a blend space; give srgb, linear or oklab</source>
        <translation>%1: «%2» — не пространство смешивания; укажите srgb, linear или oklab</translation>
    </message>
    <message>
        <source>--settings: %1 does not exist</source>
        <translation>--settings: %1 не существует</translation>
    </message>
    <message>
        <source>--settings: %1 cannot be read</source>
        <translation>--settings: %1 не удаётся прочитать</translation>
    </message>
    <message>
        <source>--settings: %1 is larger than a settings file can be (%2 bytes)</source>
        <translation>--settings: %1 больше, чем может быть файл настроек (%2 байт)</translation>
    </message>
    <message>
        <source>Reads the fill from FILE instead of the program&apos;s Corvel.ini: the one beside it, or in $XDG_CONFIG_HOME/corvel/ when it is installed.</source>
        <translation>Читает заливку из FILE вместо Corvel.ini программы: того, что лежит рядом с ней, или того, что в $XDG_CONFIG_HOME/corvel/, когда она установлена.</translation>
    </message>
    <message>
        <source>The first colour (step 0): #RRGGBB or #RGB (red first, as on the web), a CSS colour name (navy, SkyBlue...), or the program&apos;s own forms: a name such as clNavy, or a number in its byte order $00BBGGRR, blue first ($00800000, 0x800000 and 8388608 are all navy; 0xFF is red).</source>
        <translation>Первый цвет (шаг 0): #RRGGBB или #RGB (сначала красный, как в вебе), имя цвета CSS (navy, SkyBlue...) или собственные формы программы: имя, например clNavy, или число в её порядке байтов $00BBGGRR, сначала синий ($00800000, 0x800000 и 8388608 — всё это navy; 0xFF — красный).</translation>
    </message>
    <message>
        <source>The second colour (the last step).</source>
        <translation>Второй цвет (последний шаг).</translation>
    </message>
    <message>
        <source>The fill kind: 0-5 or vertical, horizontal, top-left, top-right, bottom-left, bottom-right.</source>
        <translation>Вид заливки: 0-5 или vertical, horizontal, top-left, top-right, bottom-left, bottom-right.</translation>
    </message>
    <message>
        <source>The picture&apos;s size (default 1920x1080; with --set-wallpaper, each screen&apos;s own); --size screen takes the primary screen&apos;s size, from the X display, sway or the Wayland compositor.</source>
        <translation>Размер картинки (по умолчанию 1920x1080; с --set-wallpaper — размер каждого экрана); --size screen берёт размер основного экрана у дисплея X, sway или композитора Wayland.</translation>
    </message>
    <message>
        <source>The size the corner kinds spread their ramp over (default: the picture&apos;s size).</source>
        <translation>Размер, на который угловые виды растягивают переход (по умолчанию — размер картинки).</translation>
    </message>
    <message>
        <source>Leaves the bevel frame off.</source>
        <translation>Не рисует объёмную рамку.</translation>
    </message>
    <message>
        <source>The space the two colours are mixed in: srgb (the program&apos;s own ramp), linear (linear light) or oklab (the OKLab perceptual space). Default: the settings file&apos;s, else srgb.</source>
        <translation>Пространство, в котором смешиваются два цвета: srgb (собственный переход программы), linear (линейный свет) или oklab (перцептивное пространство OKLab). По умолчанию — из файла настроек, иначе srgb.</translation>
    </message>
    <message>
        <source>Dithers the ramp: each pixel takes the 8-bit value just below or above its exact colour, in a fixed pattern, so that areas average the exact ramp and show no bands. Default: the settings file&apos;s, else off.</source>
        <translation>Добавляет дизеринг: каждый пиксель берёт 8-битное значение чуть ниже или чуть выше своего точного цвета по постоянному узору, так что в среднем участки дают точный переход и не показывают полос. По умолчанию — из файла настроек, иначе выключен.</translation>
    </message>
    <message>
        <source>Leaves the ramp undithered, whatever the settings file says.</source>
        <translation>Оставляет переход без дизеринга, что бы ни говорил файл настроек.</translation>
    </message>
    <message>
        <source>Makes the picture the desktop background instead of writing OUTPUT, by what the running desktop reads: its own desktop portal, its settings (GNOME, Cinnamon, MATE), xfconf (Xfce), Plasma&apos;s shell, sway&apos;s IPC, else the X root window&apos;s background; the file is kept in $XDG_DATA_HOME/corvel/. Exits with status 3 when the user cancels it.</source>
        <translation>Делает картинку фоном рабочего стола вместо записи OUTPUT, через то, что читает работающий рабочий стол: его собственный портал, его настройки (GNOME, Cinnamon, MATE), xfconf (Xfce), оболочку Plasma, IPC sway, иначе фон корневого окна X; файл хранится в $XDG_DATA_HOME/corvel/. Завершается с кодом 3, когда пользователь отменяет это.</translation>
    </message>
    <message>
        <source>Paints a two-colour gradient picture as a BMP file, or a PNG file when OUTPUT ends in .png.</source>
        <translation>Рисует картинку с градиентом из двух цветов в файл BMP или в файл PNG, когда OUTPUT оканчивается на .png.</translation>
    </message>
    <message>
        <source>The picture file to write, its name ending in .bmp or .png; - writes BMP to standard output.</source>
        <translation>Файл картинки для записи, имя которого оканчивается на .bmp или .png; - пишет BMP в стандартный вывод.</translation>
    </message>
    <message>
        <source>%1 See corvel-render --help for the options.</source>
        <translation>%1 Параметры описывает corvel-render --help.</translation>
    </message>
    <message>
        <source>--dither and --no-dither cannot both be given</source>
        <translation>--dither и --no-dither нельзя указать вместе</translation>
    </message>
    <message>
        <source>--set-wallpaper writes no OUTPUT, but %1 was given</source>
        <translation>--set-wallpaper не пишет OUTPUT, но указано %1</translation>
    </message>
    <message>
        <source>--outer cannot be used with --set-wallpaper: the corner kinds spread over the screen</source>
        <translation>--outer нельзя использовать с --set-wallpaper: угловые виды растягиваются на экран</translation>
    </message>
    <message>
        <source>no OUTPUT given; name the picture file to write, or - for standard output</source>
        <translation>OUTPUT не указан; назовите файл картинки для записи или - для стандартного вывода</translation>
    </message>
    <message>
        <source>OUTPUT is empty; name the picture file to write, or - for standard output</source>
        <translation>OUTPUT пуст; назовите файл картинки для записи или - для стандартного вывода</translation>
    </message>
    <message>
        <source>only one OUTPUT may be given, not: %1</source>
        <translation>можно указать только один OUTPUT, а не: %1</translation>
    </message>
    <message>
        <source>OUTPUT %1: corvel-render writes only BMP and PNG files; name one ending in .bmp or .png, or - for BMP on standard output</source>
        <translation>OUTPUT %1: corvel-render пишет только файлы BMP и PNG; назовите файл, оканчивающийся на .bmp или .png, или - для BMP в стандартный вывод</translation>
    </message>
</context>
<context>
    <name>RenderCommand</name>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>%1 while writing %2</source>
        <translation>%1 при записи %2</translation>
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
    <message>
        <source>Create File</source>
        <translation>Создание файла</translation>
    </message>
</context>
<context>
    <name>StandardOptions</name>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Показывает эту справку и завершает работу.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Показывает версию и завершает работу.</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>Shows a picture filled with a smooth gradient between two colours over its whole window; every command is in its popup menu (the right mouse button, the context-menu key or Shift+F10). The last fill chosen is kept in Corvel.ini. corvel-render paints the same pictures from the command line.</source>
        <translation>Показывает на всё окно картинку с плавным градиентом между двумя цветами; все команды — в его контекстном меню (правая кнопка мыши, клавиша контекстного меню или Shift+F10). Последняя выбранная заливка хранится в Corvel.ini. corvel-render рисует те же картинки из командной строки.</translation>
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
        <source>the connection was closed</source>
        <translation>соединение закрыто</translation>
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
    <message>
        <source>%1 is not found in PATH</source>
        <translation>%1 не найдена в PATH</translation>
    </message>
    <message>
        <source>could not be started</source>
        <translation>не удалось запустить</translation>
    </message>
    <message>
        <source>ended with status %1</source>
        <translation>завершилась с кодом %1</translation>
    </message>
    <message>
        <source>no desktop window of %1 is shown on the X server</source>
        <translation>на X-сервере не показано окно рабочего стола %1</translation>
    </message>
    <message>
        <source>%1 cannot be read as the settings of %2 (not a regular file of at most %3 KiB)</source>
        <translation>%1 нельзя прочесть как настройки %2 (это не обычный файл размером не более %3 КиБ)</translation>
    </message>
    <message>
        <source>%1 did not keep %2 in %3</source>
        <translation>%1 не сохранил %2 в %3</translation>
    </message>
    <message>
        <source>%1 did not keep %2 in %3 within %4 seconds</source>
        <translation>%1 не сохранил %2 в %3 за %4 с</translation>
    </message>
    <message>
        <source>LXDE&apos;s pcmanfm</source>
        <translation>pcmanfm LXDE</translation>
    </message>
    <message>
        <source>LXQt&apos;s pcmanfm-qt</source>
        <translation>pcmanfm-qt LXQt</translation>
    </message>
    <message>
        <source>pcmanfm-qt did not take the picture: %1</source>
        <translation>pcmanfm-qt не принял рисунок: %1</translation>
    </message>
    <message>
        <source>pcmanfm-qt&apos;s settings cannot be copied to %1 to be read: %2</source>
        <translation>настройки pcmanfm-qt не удалось скопировать в %1 для чтения: %2</translation>
    </message>
</context>
</TS>
