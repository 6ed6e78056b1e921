! A source whose extension names no source form is read as free form.
! zor-source: txt-extension/prog.txt
! expected-warning@none 116 {{Reading file txt-extension/prog.txt as free form}}
