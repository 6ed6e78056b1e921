! Derived-type containers with pointers: a linked list, a binary search tree
! and a growable array, with recursion, ASSOCIATED, NULL() and allocation.
module containers
  implicit none
  private
  public :: node_t, list_t, tree_t, vec_t, push_front, list_length, list_free, &
            tree_insert, tree_inorder, tree_free, vec_push, vec_size

  type node_t
    integer :: key = 0
    character(len=16) :: name = ''
    type(node_t), pointer :: next => null()
  end type node_t

  type list_t
    type(node_t), pointer :: head => null()
    integer :: count = 0
  end type list_t

  type tree_t
    integer :: key
    type(tree_t), pointer :: left => null(), right => null()
  end type tree_t

  type vec_t
    real, pointer :: data(:) => null()
    integer :: n = 0
  end type vec_t

contains

  subroutine push_front(list, key, name)
    type(list_t), intent(inout) :: list
    integer, intent(in) :: key
    character(len=*), intent(in) :: name
    type(node_t), pointer :: p
    allocate(p)
    p%key = key
    p%name = name
    p%next => list%head
    list%head => p
    list%count = list%count + 1
  end subroutine push_front

  integer function list_length(list) result(n)
    type(list_t), intent(in) :: list
    type(node_t), pointer :: p
    n = 0
    p => list%head
    do while (associated(p))
      n = n + 1
      p => p%next
    end do
  end function list_length

  subroutine list_free(list)
    type(list_t), intent(inout) :: list
    type(node_t), pointer :: p, q
    p => list%head
    do while (associated(p))
      q => p%next
      deallocate(p)
      p => q
    end do
    nullify(list%head)
    list%count = 0
  end subroutine list_free

  recursive subroutine tree_insert(t, key)
    type(tree_t), pointer :: t
    integer, intent(in) :: key
    if (.not. associated(t)) then
      allocate(t)
      t%key = key
      t%left => null()
      t%right => null()
    else if (key < t%key) then
      call tree_insert(t%left, key)
    else
      call tree_insert(t%right, key)
    end if
  end subroutine tree_insert

  recursive subroutine tree_inorder(t, out, n)
    type(tree_t), pointer :: t
    integer, intent(inout) :: out(:)
    integer, intent(inout) :: n
    if (associated(t)) then
      call tree_inorder(t%left, out, n)
      n = n + 1
      if (n <= size(out)) out(n) = t%key
      call tree_inorder(t%right, out, n)
    end if
  end subroutine tree_inorder

  recursive subroutine tree_free(t)
    type(tree_t), pointer :: t
    if (.not. associated(t)) return
    call tree_free(t%left)
    call tree_free(t%right)
    deallocate(t)
  end subroutine tree_free

  subroutine vec_push(v, x)
    type(vec_t), intent(inout) :: v
    real, intent(in) :: x
    real, pointer :: tmp(:)
    if (.not. associated(v%data)) then
      allocate(v%data(4))
    else if (v%n == size(v%data)) then
      allocate(tmp(2 * size(v%data)))
      tmp(1:v%n) = v%data(1:v%n)
      deallocate(v%data)
      v%data => tmp
    end if
    v%n = v%n + 1
    v%data(v%n) = x
  end subroutine vec_push

  pure integer function vec_size(v)
    type(vec_t), intent(in) :: v
    vec_size = v%n
  end function vec_size
end module containers

program use_containers
  use containers
  implicit none
  type(list_t) :: l
  type(tree_t), pointer :: root
  type(vec_t) :: v
  integer :: keys(7), sorted(7), n, i
  real, pointer :: view(:)
  keys = (/ 50, 30, 70, 20, 40, 60, 80 /)
  nullify(root)
  do i = 1, size(keys)
    call push_front(l, keys(i), 'item')
    call tree_insert(root, keys(i))
    call vec_push(v, real(keys(i)) / 10.0)
  end do
  print *, 'list length', list_length(l), l%count
  n = 0
  call tree_inorder(root, sorted, n)
  print '(7i4)', sorted(1:n)
  view => v%data(1:vec_size(v))
  print '(7f6.1)', view
  print *, associated(l%head%next), l%head%name
  call list_free(l)
  call tree_free(root)
  deallocate(v%data)
end program use_containers
! zor-env: ZOR_DUMP=
