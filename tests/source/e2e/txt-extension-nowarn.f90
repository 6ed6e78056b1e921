! -Wno=116 silences the warning about the undecided source form.
! zor-source: txt-extension/prog.txt
! zor-args: -Wno=116
