.* Nelk's help library, compiled by tools/ipfc into Nelk.Hlp beside the program.
.* The program names panels 10000 (general help), 10004 (the main window) and 9999 (keys help);
.* a panel whose id equals a control's id would be shown for that control, so there is none.
:userdoc.
:title.Nelk help

:h1 res=10000.General help
:i1 id=nelk.Nelk
:i1 id=quick.quick help
:i2 refid=nelk.quick help
:i2 refid=quick.description of a control
:i2 refid=quick.keyboard focus
:i1 id=text.Text dialog
:p.Nelk shows :hp2.quick help:ehp2.&colon. a one-line description of the control or menu
item you are about to use, so that you need not open a help window to find out what it does.
:ul.
:li.Rest the pointer on a control or a menu item. After a moment (less than a second) its
description appears in a small window just below the pointer.
:li.The description follows the pointer&colon. move on to another control and its own
description takes its place.
:li.Over a window or item that has no description, the description window hides itself.
:li.Quick help follows the keyboard focus too&colon. when you move the focus with the keyboard,
the description of the newly focused control is shown.
:eul.
:p.Nelk has two windows.
:ul.
:li.:link reftype=hd res=10004.The main window:elink., with its picture buttons, an entry
field, the :hp2.Dialog:ehp2. and :hp2.Exit:ehp2. buttons and the :hp2.File:ehp2. and
:hp2.Help:ehp2. menus.
:li.The :hp2.Text:ehp2. dialog, which the :hp2.Dialog:ehp2. button opens. While it is open the
main window does not take clicks or keys; its :hp2.Return:ehp2. button (or Alt+R) closes it
and brings you back to the main window. Quick help works in the dialog as well.
:eul.
:p.Press :hp2.F1:ehp2. anywhere for help on what you are working with; for the keys see
:link reftype=hd res=9999.Keys help:elink..

:h2 res=10004.The main window
:i1 id=main.main window
:i2 refid=main.picture buttons
:i2 refid=main.entry field
:i2 refid=main.Dialog button
:i2 refid=main.Exit button
:i1 id=menus.menus
:i2 refid=menus.File menu
:i2 refid=menus.Help menu
:p.The main window, titled "EXAMPLE of Flyhint with ZeQ", holds these controls. Rest the
pointer on any of them to see its quick-help description (see
:link reftype=hd res=10000.General help:elink.).
:ul.
:li.:hp2.Three picture buttons:ehp2. at the top left&colon. a green check mark (the OK
button), a red cross (cancel your changes) and a yellow question mark (help for the window).
In this example pressing them changes nothing; they are there to show quick help.
:li.:hp2.The entry field:ehp2.&colon. type any text here. It has the keyboard focus when the
window opens.
:li.:hp2.Dialog:ehp2. (Alt+D)&colon. opens the :hp2.Text:ehp2. dialog.
:li.:hp2.Exit:ehp2. (Alt+E)&colon. ends Nelk.
:eul.
:p.The menu bar has two menus.
:p.:hp2.File:ehp2.
:ul.
:li.:hp2.Exit:ehp2. (F3)&colon. ends Nelk.
:eul.
:p.:hp2.Help:ehp2.
:ul.
:li.:hp2.Help for help:ehp2. (Shift+F10)&colon. how to use the help window.
:li.:hp2.Extended help:ehp2. (F2)&colon. the
:link reftype=hd res=10000.General help:elink. panel.
:li.:hp2.Keys help:ehp2. (F9)&colon. the :link reftype=hd res=9999.Keys help:elink. panel.
:li.:hp2.Help index:ehp2. (F11)&colon. the index of all help topics.
:li.:hp2.Tutorial help:ehp2. (Shift+F2)&colon. the contents of this help.
:li.:hp2.About:ehp2.&colon. has no action in this example.
:eul.
:p.Closing the window (Alt+F4, or Close in its system menu) ends Nelk as well.

:h2 res=9999.Keys help
:i1 id=keys.keys
:i2 refid=keys.function keys
:i2 refid=keys.mnemonics
:i2 refid=keys.help keys
:i1.accelerators
:p.These keys work in Nelk's windows.
:ul.
:li.:hp2.F1:ehp2.&colon. help for the window or item you are working with.
:li.:hp2.F3:ehp2.&colon. end Nelk.
:li.:hp2.Tab:ehp2. and :hp2.Shift+Tab:ehp2.&colon. move the focus to the next or previous
control.
:li.:hp2.Arrow keys:ehp2.&colon. move the focus between controls, and within a menu.
:li.:hp2.Alt+letter:ehp2. (a mnemonic, the underlined letter)&colon. press that button or open
that menu; inside an open menu the letter alone chooses the item.
:li.:hp2.Enter:ehp2.&colon. press the default or focused button, or choose the selected menu
item.
:li.:hp2.Esc:ehp2.&colon. close the open menu, or leave the help window.
:li.:hp2.F10:ehp2. or :hp2.Alt:ehp2. by itself&colon. go to the menu bar, and back.
:li.:hp2.Alt+F4:ehp2.&colon. close the window.
:li.:hp2.Alt+Space:ehp2.&colon. open the system menu (move, size, close).
:eul.
:p.Help keys, from the :hp2.Help:ehp2. menu of
:link reftype=hd res=10004.the main window:elink.&colon.
:ul.
:li.:hp2.Shift+F10:ehp2.&colon. help for help.
:li.:hp2.F2:ehp2.&colon. extended help, the
:link reftype=hd res=10000.General help:elink. panel.
:li.:hp2.F9:ehp2.&colon. this keys help.
:li.:hp2.F11:ehp2.&colon. the help index.
:li.:hp2.Shift+F2:ehp2.&colon. the help contents.
:eul.
:euserdoc.
