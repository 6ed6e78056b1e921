continue
end
