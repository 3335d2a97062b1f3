import { useEffect } from 'react';
import { AuthWrapper } from '../core/layout/AuthWrapper';
import { useAppDispatch } from '../core/store/store';
import { userSlice } from '../core/store/userSlice';

export function DeletedPage() {
  const dispatch = useAppDispatch();
  useEffect(() => {
    dispatch(userSlice.actions.setIsDeleted(false));
  }, [dispatch]);
  return (
    <AuthWrapper isShowHeader>
      <h1>Your account is deleted</h1>
    </AuthWrapper>
  );
}
