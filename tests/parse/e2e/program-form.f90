program ! expected-error {{Invalid form of PROGRAM statement at (1)}}
end
