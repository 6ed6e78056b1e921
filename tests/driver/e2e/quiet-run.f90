! zor-args: -quiet
! A clean run with -quiet prints no count line at all.
