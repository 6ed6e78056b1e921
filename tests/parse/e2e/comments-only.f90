! A file holding only comments and blank lines has no program unit.

   ! indented comment
