! expected-error@+1 {{Two main PROGRAM units at (1) and (2)}}
continue
end
program q
end program q
