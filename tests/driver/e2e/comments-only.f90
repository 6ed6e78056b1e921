! A source of comments and blank lines only: a clean run.

   ! an indented comment
!! and a doubled one
