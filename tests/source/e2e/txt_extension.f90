! A source whose extension names no source form is read as free form.
! zor-source: txt_extension/prog.txt
! expected-warning@none 116 {{Reading file txt_extension/prog.txt as free form}}
