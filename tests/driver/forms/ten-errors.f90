program p
  $1
  $2
  $3
  $4
  $5
  $6
  $7
  $8
  $9
  end program q
end program p
